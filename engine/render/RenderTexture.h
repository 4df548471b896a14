#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

/// A render target: a colour image cameras and blits draw into, with a depth buffer (asked for with 16, 24 or 32
/// bits, or 0). It is a framebuffer on the device while it is created: Create (or the first draw into it) makes
/// it, cleared to transparent black, Release frees it. Reading its pixels reads them back from the device.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::Default,
                  RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);

    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    RenderTextureReadWrite readWrite() const { return readWrite_; }
    int antiAliasing = 1;

    bool Create();
    bool IsCreated() const { return created_; }
    /// Frees the pixels; a later draw creates them again.
    void Release();

    /// Pixels as drawn (creates the target when needed); index y * width + x.
    const std::vector<Color>& pixels() { return texels(); }
    const std::vector<Color>& texels() const override;
    /// Every pixel to `c`; the depth buffer, when asked, to the far plane.
    void Clear(bool clearDepth, bool clearColor, Color c);

    /// The device's framebuffer (the renderer's); the colour texture is gpu().
    GpuSlot& framebufferSlot() const { return framebuffer_; }
    /// The device has drawn into the target: the next read fetches its pixels.
    void MarkDrawn() {
        created_ = true;
        readBack_ = false;
    }

    /// Taken from the temporary pool and not yet given back.
    bool isTemporary() const { return temporary_; }

    /// The target blits and ReadPixels use when none is given; null means the screen.
    static RenderTexture* active();
    static void setActive(RenderTexture* target);

    /// A target of at least these settings from the pool of temporary targets: a free one with the same settings
    /// is reused, else a new one is made. Give it back with ReleaseTemporary. Sizes below 1 become 1.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBuffer = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::Default,
                                                       RenderTextureReadWrite readWrite =
                                                           RenderTextureReadWrite::Default,
                                                       int antiAliasing = 1);
    /// Returns a temporary target to the pool. A target that is not a temporary in use is logged and ignored.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& target);
    static void ReleaseTemporary(RenderTexture* target);

private:
    friend class RenderTexturePool;
    int depth_;
    RenderTextureFormat format_;
    RenderTextureReadWrite readWrite_;
    bool created_ = false;
    bool temporary_ = false;
    /// texels_ hold what the device has (no draw since the last read).
    mutable bool readBack_ = false;
    mutable GpuSlot framebuffer_{GpuSlot::Framebuffer};
};

}  // namespace engine
