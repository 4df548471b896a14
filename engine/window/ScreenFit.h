#pragma once
#include <algorithm>

#include "engine/math/Vector2.h"

namespace engine {

/// Where the screen image sits in a window's drawable area: as large as fits, at its own aspect, centred. In
/// drawable pixels from the bottom left corner.
struct ScreenFit {
    float x = 0, y = 0, width = 1, height = 1;

    static ScreenFit Of(int screenWidth, int screenHeight, int drawableWidth, int drawableHeight) {
        float scale = std::min(static_cast<float>(drawableWidth) / static_cast<float>(std::max(1, screenWidth)),
                               static_cast<float>(drawableHeight) / static_cast<float>(std::max(1, screenHeight)));
        ScreenFit fit;
        fit.width = static_cast<float>(screenWidth) * scale;
        fit.height = static_cast<float>(screenHeight) * scale;
        fit.x = (static_cast<float>(drawableWidth) - fit.width) * 0.5f;
        fit.y = (static_cast<float>(drawableHeight) - fit.height) * 0.5f;
        return fit;
    }

    /// A point of the drawable area (pixels from the bottom left) in screen pixels.
    Vector2 ToScreen(Vector2 drawable, int screenWidth, int screenHeight) const {
        return {(drawable.x - x) * static_cast<float>(screenWidth) / width,
                (drawable.y - y) * static_cast<float>(screenHeight) / height};
    }
};

}  // namespace engine
