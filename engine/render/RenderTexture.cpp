#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/Log.h"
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

bool RenderTexture::Create() {
    if (!created_) {
        ResizeTexels(width_, height_);
        created_ = true;
    }
    return true;
}

void RenderTexture::Release() {
    texels_.clear();
    texels_.shrink_to_fit();
    depthBuffer_.clear();
    depthBuffer_.shrink_to_fit();
    created_ = false;
}

std::vector<Color>& RenderTexture::pixels() {
    Create();
    return texels_;
}

void RenderTexture::SetTexel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels()[static_cast<size_t>(y) * width_ + x] = Stored(c);
}

void RenderTexture::Clear(bool clearDepth, bool clearColor, Color c) {
    if (clearColor) std::fill(pixels().begin(), pixels().end(), Stored(c));
    if (clearDepth) depthBuffer().assign(depthBuffer().size(), 1.0f);
}

std::vector<float>& RenderTexture::depthBuffer() {
    Create();
    size_t n = static_cast<size_t>(width_) * height_;
    if (depthBuffer_.size() != n) depthBuffer_.assign(n, 1.0f);
    return depthBuffer_;
}

RenderTexture* RenderTexture::active() { return activeTarget(); }
void RenderTexture::setActive(RenderTexture* target) { activeTarget() = target; }

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBuffer,
                                                           RenderTextureFormat format,
                                                           RenderTextureReadWrite readWrite, int antiAliasing) {
    return RenderTexturePool::Get({std::max(1, width), std::max(1, height), depthBuffer, format, antiAliasing},
                                  readWrite);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& target) { ReleaseTemporary(target.get()); }

void RenderTexture::ReleaseTemporary(RenderTexture* target) {
    if (!target) return;
    if (!RenderTexturePool::Release(target))
        Log::Error("RenderTexture.ReleaseTemporary: \"" + target->name +
                   "\" is not a temporary render texture in use.");
}

}  // namespace engine
