/*
 * Keeps an editable pixel array beside the one the renderer reads, and copies the first over the
 * second on Apply. Colours pass through Stored as they are written, so the editable array already
 * holds what the format can keep, and Apply is a plain copy. Both arrays have the same size at all
 * times because resizing refills them together. Loading an image runs the whole path: decode,
 * resize, write, apply.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// The base starts at 0 x 0 because noAlpha_ can only be set in the body; the real allocation
// follows once both format flags are known.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(0, 0, format != TextureFormat::RGBAFloat), format_(format), mipChain_(mipChain) {
    noAlpha_ = format == TextureFormat::RGB24;
    ResizePixels(std::max(1, width), std::max(1, height));
}

void Texture2D::ResizePixels(int width, int height) {
    ResizeTexels(width, height);
    pixels_ = texels_;
}

// For example 256 x 64 gives 1 + 8 = 9 levels, and 100 x 100 gives 1 + 6 = 7.
int Texture2D::mipmapCount() const {
    if (!mipChain_) return 1;
    return 1 + static_cast<int>(std::floor(std::log2(static_cast<double>(std::max(width_, height_)))));
}

Color Texture2D::GetPixel(int x, int y) const { return TexelOf(pixels_, x, y); }

Color Texture2D::GetPixelBilinear(float u, float v) const { return SampleOf(pixels_, u, v); }

// Unlike GetPixel, a write does not follow wrapMode, so it cannot land on the opposite edge.
void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = Stored(color);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out;
    out.reserve(pixels_.size());
    for (const Color& c : pixels_) out.emplace_back(c);
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != pixels_.size()) {
        Log::Error("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for a texture of " +
                   std::to_string(pixels_.size()) + " pixels.");
        return;
    }
    // Only the editable copy changes; revision_ stays the same until Apply.
    for (size_t i = 0; i < colors.size(); ++i) pixels_[i] = Stored(colors[i]);
}

// Goes through SetPixels so that the count check and the format conversion apply here too.
void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    std::vector<Color> converted;
    converted.reserve(colors.size());
    for (const Color32& c : colors) converted.push_back(static_cast<Color>(c));
    SetPixels(converted);
}

void Texture2D::Apply(bool /*updateMipmaps*/) {
    // Only the top level is sampled headless, so rebuilding the smaller levels has nothing to store.
    texels_ = pixels_;
    // The new value marks the renderer's earlier copy as out of date, even if the pixels came out
    // equal.
    revision_ = NextContentRevision();
    ++applies_;
}

// The rectangle's floats are cut toward zero, and a width or height below 1 copies nothing.
// Skipped pixels do not shift the rest: with source x 10, width 5 and destX -2, columns 10 and 11
// are dropped and 12 to 14 land in 0 to 2.
void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    RenderTexture* from = RenderTexture::active();
    if (!from) from = &Graphics::screen();
    int x0 = static_cast<int>(source.x);
    int y0 = static_cast<int>(source.y);
    int w = static_cast<int>(source.width);
    int h = static_cast<int>(source.height);
    // Fetched once, ahead of the loops, because a render target reads its pixels back from the
    // device.
    const std::vector<Color>& src = from->texels();
    for (int y = 0; y < h; ++y) {
        int sy = y0 + y;
        int dy = destY + y;
        if (sy < 0 || sy >= from->height() || dy < 0 || dy >= height_) continue;
        for (int x = 0; x < w; ++x) {
            int sx = x0 + x;
            int dx = destX + x;
            if (sx < 0 || sx >= from->width() || dx < 0 || dx >= width_) continue;
            pixels_[static_cast<size_t>(dy) * width_ + dx] = Stored(src[static_cast<size_t>(sy) * from->width() + sx]);
        }
    }
}

// Encodes the editable pixels, so edits not yet applied are included.
std::vector<uint8_t> Texture2D::EncodeToPNG() const { return PngCodec::Encode(width_, height_, pixels_); }

bool Texture2D::LoadImage(const std::vector<uint8_t>& png) {
    int w = 0;
    int h = 0;
    std::vector<Color> decoded;
    std::string error;
    // Decodes into locals, so a failure leaves the texture as it was.
    if (!PngCodec::Decode(png, w, h, decoded, &error)) {
        Log::Error("Texture2D.LoadImage: " + error);
        return false;
    }
    // Must come before SetPixels, which refuses a colour count that differs from the current size.
    // The format is kept, so an RGB24 texture drops the image's alpha.
    ResizePixels(w, h);
    SetPixels(decoded);
    Apply();
    return true;
}

}  // namespace engine
