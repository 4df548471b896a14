#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

/// One digit of a NumberRenderer row: shows the sprite of one digit value on its object's sprite renderer.
class SpriteNumber : public engine::Behaviour {
    ENGINE_COMPONENT(SpriteNumber, engine::Behaviour)
public:
    SpriteNumber() = default;
    SpriteNumber(const SpriteNumber&) = default;

    /// Entry d is the picture of digit d: ten entries.
    std::vector<engine::SpritePtr> numbers;
    engine::Handle<engine::SpriteRenderer> render;

    /// Shows digit `number` (0 to 9); a value outside `numbers` throws std::out_of_range.
    void SetNumber(int number);

    void OnCreate() override;
};
