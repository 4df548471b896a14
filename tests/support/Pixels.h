#pragma once
// Reading what a camera drew: the pixel where a world point lands, and how bright a colour is.
#include <algorithm>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

/// The pixel of `target` (what `camera` drew) where the world point `p` lands.
inline engine::Color PixelAt(engine::RenderTexture& target, const engine::Camera& camera, engine::Vector3 p) {
    engine::Vector3 s = camera.WorldToScreenPoint(p);
    int x = std::clamp(static_cast<int>(s.x), 0, target.width() - 1);
    int y = std::clamp(static_cast<int>(s.y), 0, target.height() - 1);
    return target.pixels()[static_cast<size_t>(y) * target.width() + x];
}

/// The pixel at (x, y), bottom row first.
inline engine::Color PixelAt(engine::RenderTexture& target, int x, int y) {
    return target.pixels()[static_cast<size_t>(y) * target.width() + x];
}

inline float Brightness(engine::Color c) { return (c.r + c.g + c.b) / 3.0f; }
