#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

/// A picture cut from a texture: its name, its native size in pixels, and the part of its texture it shows.
/// Shared by the renderers and images that show it.
struct Sprite {
    Sprite(std::string spriteName = {}, Vector2 nativeSize = {100.0f, 100.0f}, std::shared_ptr<Texture> picture = {})
        : name(std::move(spriteName)), size(nativeSize), texture(std::move(picture)) {}

    std::string name;
    Vector2 size;
    /// May be null: the sprite is drawn in its tint only.
    std::shared_ptr<Texture> texture;
    /// Texture coordinates of the picture (bottom-left corner and size).
    Rect textureRect{0.0f, 0.0f, 1.0f, 1.0f};
    /// World units per pixel of `size`, for sprite renderers.
    float pixelsPerUnit = 100.0f;
};
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
