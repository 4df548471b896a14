/*
 * Keeps a render target's pixels on the device and fetches them to the CPU only when they are
 * read. The flags created_ and readBack_ steer this: creating or drawing clears readBack_, and
 * texels() sets it once the pixels have been fetched. Temporary targets go through
 * RenderTexturePool, which owns the reuse rules.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/GpuDraw.h"
#include "engine/render/RenderTexturePool.h"

namespace engine {
namespace {

bool IsEightBit(RenderTextureFormat format) {
    return format == RenderTextureFormat::Default || format == RenderTextureFormat::ARGB32;
}

RenderTexture*& activeTarget() {
    static RenderTexture* target = nullptr;
    return target;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format,
                             RenderTextureReadWrite readWrite)
    : Texture(0, 0, IsEightBit(format)), depth_(depth), format_(format), readWrite_(readWrite) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// Without a device created_ stays false, so a later call tries again.
bool RenderTexture::Create() {
    if (created_) return true;
    GpuDevice* device = GpuDevice::Get();
    if (!device) return false;
    device->Framebuffer(*this);
    created_ = true;
    readBack_ = false;
    return true;
}

void RenderTexture::Release() {
    texels_.clear();
    texels_.shrink_to_fit();
    gpu_.Free();
    framebuffer_.Free();
    created_ = false;
    readBack_ = false;
}

// Without a device the result is a transparent black image and readBack_ stays false, so the next
// read tries the device again. The returned reference is to texels_ itself, which Release empties
// and a later fetch overwrites.
const std::vector<Color>& RenderTexture::texels() const {
    if (readBack_) return texels_;
    auto* self = const_cast<RenderTexture*>(this);
    GpuDevice* device = GpuDevice::Get();
    if (!device || !self->Create()) {
        self->texels_.assign(static_cast<size_t>(width_) * height_, Color::clear);
        return self->texels_;
    }
    device->ReadTarget(*self, self->texels_);
    readBack_ = true;
    return texels_;
}

void RenderTexture::Clear(bool clearDepth, bool clearColor, Color c) {
    GpuDevice* device = GpuDevice::Get();
    if (!device || (!clearDepth && !clearColor)) return;
    device->BindTarget(*this);
    GpuDraw::Clear(Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_)), clearDepth, clearColor, c);
}

RenderTexture* RenderTexture::active() { return activeTarget(); }
// Only the pointer is stored, so the caller keeps the target alive while it is active.
void RenderTexture::setActive(RenderTexture* target) { activeTarget() = target; }

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBuffer,
                                                           RenderTextureFormat format,
                                                           RenderTextureReadWrite readWrite, int antiAliasing) {
    // Sizes are clamped before the pool compares them, so requests for 0 x 0 and 1 x 1 can share
    // one target.
    return RenderTexturePool::Get({std::max(1, width), std::max(1, height), depthBuffer, format, antiAliasing},
                                  readWrite);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& target) { ReleaseTemporary(target.get()); }

void RenderTexture::ReleaseTemporary(RenderTexture* target) {
    // Null is ignored without an error.
    if (!target) return;
    if (!RenderTexturePool::Release(target))
        Log::Error("RenderTexture.ReleaseTemporary: \"" + target->name +
                   "\" is not a temporary render texture in use.");
}

}  // namespace engine
