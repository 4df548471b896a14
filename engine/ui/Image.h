#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace engine {

/// A UI image: a sprite drawn in a rectangle of `size` pixels, tinted by `color`, with an optional material.
class Image final : public Behaviour {
    ENGINE_COMPONENT(Image, Behaviour)
public:
    Image() = default;
    Image(const Image&) = default;

    /// May be null (draws the tint only).
    SpritePtr sprite;
    Color color = Color::white;
    Vector2 size{100.0f, 100.0f};
    /// The image covers the whole screen, whatever its size and shape (a layer under or over everything else);
    /// `size` is then unused.
    bool fillScreen = false;
    /// Shared with every image that uses it; may be null (the default UI material).
    std::shared_ptr<Material> material;

    /// Makes `size` the sprite's own size; nothing without a sprite.
    void SetNativeSize() {
        if (sprite) size = sprite->size;
    }
};

}  // namespace engine
