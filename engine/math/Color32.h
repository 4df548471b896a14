#pragma once
#include <cstdint>
#include <string>

#include "engine/math/Color.h"

namespace engine {

/// An RGBA colour with 8-bit channels.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    /// Each channel clamped to [0, 1], times 255, rounded.
    explicit Color32(Color c) : r(Channel(c.r)), g(Channel(c.g)), b(Channel(c.b)), a(Channel(c.a)) {}
    /// Each channel divided by 255.
    explicit constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    constexpr bool operator==(const Color32&) const = default;

    std::string ToString() const;

    /// Channel-wise interpolation truncated toward zero, t clamped to [0, 1].
    static Color32 Lerp(Color32 a, Color32 b, float t) { return LerpUnclamped(a, b, Maths::Clamp01(t)); }
    static Color32 LerpUnclamped(Color32 a, Color32 b, float t);

private:
    static uint8_t Channel(float c) {
        if (!(c > 0.0f)) return 0;  // NaN included
        return static_cast<uint8_t>(Maths::Round(Maths::Min(c, 1.0f) * 255.0f));
    }
};

}  // namespace engine
