/*
 * Hands out render targets for short use and takes them back for later requests. Every target sits
 * in one entry list, whether in use or free; Get marks an entry used, Release marks it free, and
 * EndFrame ages the free ones until they are dropped. The counters and the request log serve only
 * the query functions and the names of new targets.
 */
#include "engine/render/RenderTexturePool.h"

#include <algorithm>

#include "engine/render/CameraRender.h"

namespace engine {
namespace {

struct Entry {
    std::shared_ptr<RenderTexture> target;
    RenderTexturePool::Request request;
    RenderTextureReadWrite readWrite;
    bool inUse = false;
    int idleFrames = 0;
};

struct PoolState {
    std::vector<Entry> entries;
    std::vector<RenderTexturePool::Request> requests;
    int releases = 0;
    int created = 0;
};

PoolState& pool() {
    static PoolState s;
    return s;
}

// The read-write mode is not part of a Request, so Get compares it separately.
bool Same(const RenderTexturePool::Request& a, const RenderTexturePool::Request& b) {
    return a.width == b.width && a.height == b.height && a.depth == b.depth && a.format == b.format &&
           a.antiAliasing == b.antiAliasing;
}

}  // namespace

std::shared_ptr<RenderTexture> RenderTexturePool::Get(const Request& request, RenderTextureReadWrite readWrite) {
    CameraRender::Install();  // the end-of-frame ageing of free targets
    auto& s = pool();
    // Only a small log is kept: a long run asks for targets every frame.
    if (s.requests.size() >= 4096) s.requests.erase(s.requests.begin(), s.requests.begin() + 2048);
    // When the log reaches 4096 its older half goes first, which leaves 2049 after this push.
    s.requests.push_back(request);
    // The earliest made match wins. Nothing here clears a reused target, so a caller that needs a
    // blank one clears it.
    for (Entry& e : s.entries) {
        if (e.inUse || !Same(e.request, request) || e.readWrite != readWrite) continue;
        e.inUse = true;
        e.idleFrames = 0;
        e.target->temporary_ = true;
        return e.target;
    }
    auto target = std::make_shared<RenderTexture>(request.width, request.height, request.depth, request.format,
                                                  readWrite);
    target->name = "TempBuffer " + std::to_string(++s.created) + " " + std::to_string(request.width) + "x" +
                   std::to_string(request.height);
    target->antiAliasing = request.antiAliasing;
    target->temporary_ = true;
    s.entries.push_back({target, request, readWrite, true, 0});
    return target;
}

bool RenderTexturePool::Release(const RenderTexture* target) {
    auto& s = pool();
    for (Entry& e : s.entries) {
        // Matching needs the entry to be in use, so giving the same target back twice returns
        // false the second time.
        if (e.target.get() != target || !e.inUse) continue;
        e.inUse = false;
        e.idleFrames = 0;
        e.target->temporary_ = false;
        ++s.releases;
        return true;
    }
    return false;
}

int RenderTexturePool::inUse() {
    return static_cast<int>(std::count_if(pool().entries.begin(), pool().entries.end(),
                                          [](const Entry& e) { return e.inUse; }));
}

int RenderTexturePool::free() { return static_cast<int>(pool().entries.size()) - inUse(); }
const std::vector<RenderTexturePool::Request>& RenderTexturePool::requests() { return pool().requests; }
int RenderTexturePool::releases() { return pool().releases; }
int RenderTexturePool::created() { return pool().created; }

void RenderTexturePool::EndFrame() {
    auto& entries = pool().entries;
    for (Entry& e : entries)
        if (!e.inUse) ++e.idleFrames;
    // A free target survives 15 calls after its release and is dropped at the 16th, when
    // idleFrames exceeds maxIdleFrames. Reuse sets the count back to 0.
    std::erase_if(entries, [](const Entry& e) { return !e.inUse && e.idleFrames > maxIdleFrames; });
}

void RenderTexturePool::Reset() { pool() = PoolState{}; }

}  // namespace engine
