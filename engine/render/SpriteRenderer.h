#pragma once
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Draws one sprite at its object's place. Headless: the sprite and tint are kept for tests and the rasterizer.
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
