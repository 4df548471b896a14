#pragma once
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Draws one sprite at its object's place, in its object's x-y plane: its size over its pixels per unit in world
/// units, in `color` (times its material's "_Color"), blended over what is there. Under a UI canvas the canvas
/// draws it instead, in canvas units.
class SpriteRenderer final : public Renderer {
    ENGINE_COMPONENT(SpriteRenderer, Renderer)
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    /// May be null (draws nothing).
    SpritePtr sprite;
    Color color = Color::white;
};

}  // namespace engine
