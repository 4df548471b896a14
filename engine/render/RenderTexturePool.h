#pragma once
#include <memory>
#include <vector>

#include "engine/render/RenderTexture.h"

namespace engine {

/// The pool behind RenderTexture::GetTemporary and ReleaseTemporary. Free targets not used for a few frames are
/// destroyed at the end of a frame. Tests read what is in use and what was asked for.
class RenderTexturePool {
public:
    struct Request {
        int width;
        int height;
        int depth;
        RenderTextureFormat format;
        int antiAliasing;
    };

    static std::shared_ptr<RenderTexture> Get(const Request& request, RenderTextureReadWrite readWrite);
    /// False (and nothing changes) when `target` is not a temporary in use.
    static bool Release(const RenderTexture* target);

    /// Temporaries handed out and not given back.
    static int inUse();
    /// Free temporaries kept for reuse.
    static int free();
    /// Every Get so far (since the last reset), in order.
    static const std::vector<Request>& requests();
    static int releases();
    /// Targets the pool has made (a reused one counts once).
    static int created();

    /// Ages the free targets by one frame and destroys those unused for `maxIdleFrames` (end of frame).
    static void EndFrame();
    static void Reset();

    static constexpr int maxIdleFrames = 15;
};

}  // namespace engine
