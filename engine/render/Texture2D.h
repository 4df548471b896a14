#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

/// A texture with editable pixels. Writes (SetPixel, SetPixels, ReadPixels, LoadImage) change the texture's own
/// copy; the renderer sees them after Apply, as on a device where Apply uploads the pixels.
class Texture2D final : public Texture {
public:
    /// Black pixels. A size below 1 is raised to 1.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    TextureFormat format() const { return format_; }
    /// 1 + floor(log2(max(width, height))) with a mipmap chain, else 1.
    int mipmapCount() const;
    bool mipmapped() const override { return mipChain_; }

    /// Coordinates outside the texture follow wrapMode.
    Color GetPixel(int x, int y) const;
    /// Bilinear read of the editable pixels at texture coordinate (u, v).
    Color GetPixelBilinear(float u, float v) const;
    /// Outside the texture: ignored.
    void SetPixel(int x, int y, Color color);
    /// Every pixel, bottom row first.
    std::vector<Color> GetPixels() const { return pixels_; }
    std::vector<Color32> GetPixels32() const;
    /// Refused (error logged, nothing changed) unless there is exactly one colour per pixel.
    void SetPixels(const std::vector<Color>& colors);
    void SetPixels32(const std::vector<Color32>& colors);
    /// Hands the edited pixels to the renderer; `updateMipmaps` rebuilds the smaller levels from them.
    void Apply(bool updateMipmaps = true);
    /// How often Apply ran (tests).
    int applyCount() const { return applies_; }

    /// Copies the `source` rectangle of the active render target (RenderTexture::active, or the screen when none
    /// is active) into these pixels with its bottom-left corner at (destX, destY); parts outside either are
    /// skipped.
    void ReadPixels(Rect source, int destX, int destY);

    /// The editable pixels as a PNG file (8-bit RGBA).
    std::vector<uint8_t> EncodeToPNG() const;
    /// Replaces size and pixels with a PNG image and applies them. False (texture unchanged, error logged) when
    /// the bytes are not a readable PNG.
    bool LoadImage(const std::vector<uint8_t>& png);

private:
    void ResizePixels(int width, int height);

    TextureFormat format_;
    bool mipChain_;
    std::vector<Color> pixels_;
    int applies_ = 0;
};

}  // namespace engine
