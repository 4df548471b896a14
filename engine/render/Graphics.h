#pragma once
#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Material;
class RenderTexture;
class Texture;

/// Copies between textures and render targets on the device, recorded in order for tests. A blit through a
/// material runs its shader's code (ShaderLibrary) with the source as "_MainTex", and copies when the shader has
/// none; a multi-tap blit hands its taps to that code, or averages them.
class Graphics {
public:
    struct BlitRecord {
        enum class Kind { Copy, Material, MultiTap };
        Kind kind;
        std::string source;       ///< texture names; "" for none, "<screen>" for the screen
        std::string destination;
        std::string material;     ///< the material's name; "" for a plain copy
        std::array<Vector2, 16> taps;  ///< multi-tap offsets, in source texels: the first tapCount
        int tapCount;
        int width;                ///< destination size
        int height;
        int frame;
        std::vector<Vector2> offsets() const { return {taps.begin(), taps.begin() + tapCount}; }
    };

    /// Copies `source` into `destination`, scaling with bilinear reads when the sizes differ. A null destination
    /// is the screen; a null source copies nothing (still recorded).
    static void Blit(const Texture* source, RenderTexture* destination);
    static void Blit(const Texture* source, RenderTexture* destination, Material* material, int pass = -1);
    /// The material's code reads the offsets (in source texels, at most 16); without code, each destination pixel
    /// is the mean of the source read at its own place shifted by each offset.
    static void BlitMultiTap(const Texture* source, RenderTexture* destination, Material* material,
                             std::initializer_list<Vector2> offsets);

    /// The blits since the last ClearBlits, oldest first (the oldest are dropped beyond a thousand or two).
    static std::span<const BlitRecord> blits();
    static void ClearBlits();

    /// The screen's image: cameras without a target texture draw here. Its size follows the screen.
    static RenderTexture& screen();
    /// Whether the screen's image is drawn this frame (see Camera); always with ScreenCapture::keepScreenImage.
    /// Blits into or out of the screen copy no pixels while it is not, nor do blits out of a target never drawn.
    static bool screenWanted();
    static void setScreenWanted(bool wanted);
    /// Drops the screen image, the blit log and the temporary pool, and restores the device's abilities (the
    /// runtime's reset).
    static void Reset();
};

}  // namespace engine
