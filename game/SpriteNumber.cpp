/*
 * Shows the first sprite at creation, then the one SetNumber picks.
 */
#include "game/SpriteNumber.h"

#include "engine/core/SceneObject.h"

ENGINE_REGISTER_COMPONENT(SpriteNumber);

void SpriteNumber::OnCreate() {
    render = GetComponent<engine::SpriteRenderer>();
    if (render && !numbers.empty()) render->sprite = numbers.front();
}

void SpriteNumber::SetNumber(int number) {
    // A negative number converts to a huge index, so at() rejects it too.
    auto sprite = numbers.at(static_cast<size_t>(number));
    if (render) render->sprite = std::move(sprite);
}
