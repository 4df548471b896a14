#pragma once
#include <memory>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

/// A picture cut from a texture: its name and its native size in pixels. Shared by the renderers and images
/// that show it.
struct Sprite {
    std::string name;
    Vector2 size{100.0f, 100.0f};
};
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
