#include "game/SpriteNumber.h"

#include "engine/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(SpriteNumber);

void SpriteNumber::Awake() {
    render = GetComponent<engine::SpriteRenderer>();
    if (render && !numbers.empty()) render->sprite = numbers.front();
}

void SpriteNumber::SetNumber(int number) {
    auto sprite = numbers.at(static_cast<size_t>(number));
    if (render) render->sprite = std::move(sprite);
}
