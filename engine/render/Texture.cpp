/*
 * Keeps a texture's pixels in its storage format and reads them back by pixel or by texture
 * coordinate. SampleOf turns a coordinate into neighbouring pixels and fetches each through
 * TexelOf, which wraps the indices and looks them up. Both take the array as a parameter, so a
 * subclass can read a second array of the same size by the same rules. The index is computed from
 * width_ and height_, so such an array must match them.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>


namespace engine {

// noAlpha_ is still false here, so a subclass that drops alpha has to set it and then fill its
// pixels again.
Texture::Texture(int width, int height, bool eightBit) : eightBit_(eightBit) { ResizeTexels(width, height); }

// Discards the old pixels. A negative size becomes 0, which leaves an empty array that reads as
// black.
void Texture::ResizeTexels(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    texels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Stored(Color::black));
    revision_ = NextContentRevision();
}

namespace {

/// A channel as an 8-bit format keeps it: clamped to [0, 1], rounded to 1/255 with halves to even (the
/// default rounding of nearbyint, as Color32 rounds).
float EightBit(float c) {
    if (!(c > 0.0f)) return 0.0f;  // NaN included
    if (c >= 1.0f) return 1.0f;
    // For example 0.5 gives 127.5, which rounds to the even 128 and is kept as 128/255, about
    // 0.502.
    return std::nearbyint(c * 255.0f) / 255.0f;
}

}  // namespace

Color Texture::Stored(Color c) const {
    if (noAlpha_) c.a = 1.0f;
    if (!eightBit_) return c;
    return {EightBit(c.r), EightBit(c.g), EightBit(c.b), EightBit(c.a)};
}

int Texture::WrapIndex(int i, int size) const {
    if (i >= 0 && i < size) return i;
    switch (wrapMode) {
        case TextureWrapMode::Clamp: return std::clamp(i, 0, size - 1);
        case TextureWrapMode::Mirror: {
            // With size 4 the period is 8: index 4 reads pixel 3, and index -1 becomes 7 and reads
            // pixel 0, so the edge pixel appears twice.
            int period = 2 * size;
            int m = ((i % period) + period) % period;
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::Repeat: break;
    }
    // % keeps the sign of i, hence the added size: -1 with size 4 gives 3.
    return ((i % size) + size) % size;
}

Color Texture::TexelOf(const std::vector<Color>& pixels, int x, int y) const {
    // Has to come before the wrapping, which would divide by a size of 0.
    if (pixels.empty()) return Color::black;
    x = WrapIndex(x, width_);
    y = WrapIndex(y, height_);
    return pixels[static_cast<size_t>(y) * width_ + x];
}

Color Texture::SampleOf(const std::vector<Color>& pixels, float u, float v) const {
    if (pixels.empty() || !std::isfinite(u) || !std::isfinite(v)) return Color::black;
    // Far outside the texture a float has no fraction left: clamp first so the conversion to int is defined.
    const float limit = 16777216.0f;
    float fx = std::clamp(u * width_ - 0.5f, -limit, limit);
    float fy = std::clamp(v * height_ - 0.5f, -limit, limit);
    // Adding 0.5 undoes the shift to pixel centres: u = 0.3 on a width of 4 gives 1.2, so pixel 1.
    if (filterMode == FilterMode::Point)
        return TexelOf(pixels, static_cast<int>(std::floor(fx + 0.5f)), static_cast<int>(std::floor(fy + 0.5f)));
    float x0 = std::floor(fx);
    float y0 = std::floor(fy);
    float tx = fx - x0;
    float ty = fy - y0;
    int ix = static_cast<int>(x0);
    int iy = static_cast<int>(y0);
    // At u = 0.5 on a width of 4, fx is 1.5, so pixels 1 and 2 count half each. A neighbour past
    // the edge follows wrapMode.
    Color bottom = Color::LerpUnclamped(TexelOf(pixels, ix, iy), TexelOf(pixels, ix + 1, iy), tx);
    Color top = Color::LerpUnclamped(TexelOf(pixels, ix, iy + 1), TexelOf(pixels, ix + 1, iy + 1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

}  // namespace engine
