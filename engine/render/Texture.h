#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/GpuSlot.h"
#include "engine/render/TextureSettings.h"

namespace engine {

/// The base of textures: a size and the pixels the renderer reads, row by row from the bottom row up (pixel
/// (0, 0) is the bottom-left corner). Textures are assets shared by reference (std::shared_ptr).
class Texture {
public:
    virtual ~Texture() = default;

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

    int width() const { return width_; }
    int height() const { return height_; }

    /// The pixel the renderer sees at (x, y); coordinates outside the texture follow wrapMode.
    Color Texel(int x, int y) const { return TexelOf(texels(), x, y); }
    /// Bilinear read at texture coordinate (u, v) in [0, 1] (outside follows wrapMode); pixel centres lie at
    /// ((x + 0.5) / width, (y + 0.5) / height).
    Color Sample(float u, float v) const { return SampleOf(texels(), u, v); }
    /// What the renderer sees, in pixel order (empty for a texture without pixels); a render target's pixels
    /// are read back from the device.
    virtual const std::vector<Color>& texels() const { return texels_; }
    /// `c` as this texture's format stores it.
    Color Stored(Color c) const;
    /// Whether `other`'s pixels need no conversion to be stored here.
    bool StoresAsIs(const Texture& other) const {
        return (!eightBit_ || other.eightBit_) && (!noAlpha_ || other.noAlpha_);
    }

    /// Floating-point channels (else 8 bits a channel).
    bool isFloat() const { return !eightBit_; }
    /// A texture of one coverage byte a pixel (read as white with that alpha); null for colour textures.
    virtual const std::vector<unsigned char>* coverage() const { return nullptr; }
    /// The renderer keeps a mipmap chain of the pixels.
    virtual bool mipmapped() const { return false; }
    /// Changes whenever the pixels the renderer sees change.
    uint64_t revision() const { return revision_; }
    /// The device's copy (the renderer's).
    GpuSlot& gpu() const { return gpu_; }

protected:
    Texture(int width, int height, bool eightBit);
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;

    void ResizeTexels(int width, int height);
    /// Reads of a pixel array of this texture's size under its wrap and filter modes.
    Color TexelOf(const std::vector<Color>& pixels, int x, int y) const;
    Color SampleOf(const std::vector<Color>& pixels, float u, float v) const;

    std::vector<Color> texels_;
    int width_ = 0;
    int height_ = 0;
    bool eightBit_ = true;
    bool noAlpha_ = false;
    uint64_t revision_ = NextContentRevision();
    mutable GpuSlot gpu_{GpuSlot::Texture};

private:
    int WrapIndex(int i, int size) const;
};

}  // namespace engine
