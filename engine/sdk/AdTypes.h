#pragma once
#include <string>

namespace engine {

/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// A banner's size in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    /// The standard banner, 320 x 50.
    static AdSize Banner() { return {320, 50}; }
    bool operator==(const AdSize&) const = default;
};

/// An ad request. The game asks for ads without targeting, so it carries nothing.
struct AdRequest {};

}  // namespace engine
