/*
 * Converts colours between sRGB and linear light and between RGB and HSV, and formats them as
 * text. The sRGB conversions work on one channel at a time and pass alpha through; the HSV
 * conversions split the hue circle into six sectors.
 */
#include "engine/math/Color.h"

#include "engine/math/MathText.h"

namespace engine {
namespace {

float ToLinear(float c) {
    // The straight segment near black also takes negative channels, which keeps them out of pow.
    if (c <= 0.04045f) return c / 12.92f;
    return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ToGamma(float c) {
    if (c <= 0.0031308f) return c * 12.92f;
    return 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

Color Color::linear() const { return {ToLinear(r), ToLinear(g), ToLinear(b), a}; }

Color Color::gamma() const { return {ToGamma(r), ToGamma(g), ToGamma(b), a}; }

std::string Color::ToString() const { return "RGBA" + FormatTuple({r, g, b, a}); }

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    if (s == 0.0f) {
        float c = hdr ? v : Maths::Clamp01(v);
        return {c, c, c, 1.0f};
    }
    float sector = Maths::Repeat(h, 1.0f) * 6.0f;
    // The remainder folds a sector of exactly 6 back to 0. For h = 0.5, s = v = 1: sector 3, f =
    // 0, p = 0, q = 1, so case 3 gives cyan (0, 1, 1).
    int i = static_cast<int>(std::floor(sector)) % 6;
    float f = sector - std::floor(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    Color c;
    switch (i) {
        case 0: c = {v, t, p}; break;
        case 1: c = {q, v, p}; break;
        case 2: c = {p, v, t}; break;
        case 3: c = {p, q, v}; break;
        case 4: c = {t, p, v}; break;
        default: c = {v, p, q}; break;
    }
    if (!hdr) c = {Maths::Clamp01(c.r), Maths::Clamp01(c.g), Maths::Clamp01(c.b), 1.0f};
    return c;
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    float max = Maths::Max({rgb.r, rgb.g, rgb.b});
    float min = Maths::Min({rgb.r, rgb.g, rgb.b});
    float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // A grey has no hue; returning 0 here avoids dividing by a zero delta.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    if (max == rgb.r)
        sector = (rgb.g - rgb.b) / delta;
    else if (max == rgb.g)
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    else
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    // Between red and magenta the sector is negative: (1, 0, 1) gives -1, which wraps to a hue of
    // 5/6.
    h = Maths::Repeat(sector / 6.0f, 1.0f);
    if (h >= 1.0f) h = 0.0f;
}

}  // namespace engine
