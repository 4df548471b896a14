#include "engine/core/LoadedAssets.h"

#include <algorithm>
#include <vector>

#include "engine/core/FrameHooks.h"

namespace engine {
namespace {

struct State {
    std::vector<std::shared_ptr<const void>> kept;
    std::shared_ptr<AssetUnload> pending;
};

// Never destroyed: bundles held in statics release their assets here as the program ends.
State& state() {
    static State* s = new State;
    return *s;
}

/// One pass: drops every asset only the table holds. The dropped ones die after the table is consistent again,
/// so that a destructor may keep or release assets of its own.
int FreeUnreferenced() {
    std::vector<std::shared_ptr<const void>> dropped;
    auto& kept = state().kept;
    for (auto& asset : kept)
        if (asset.use_count() == 1) dropped.push_back(std::move(asset));
    std::erase(kept, nullptr);
    return static_cast<int>(dropped.size());
}

}  // namespace

void LoadedAssets::RunPending() {
    auto unload = std::move(state().pending);
    if (!unload) return;
    // Freeing an asset may leave another kept one unreferenced (a texture only a freed material referred to).
    for (int freed; (freed = FreeUnreferenced()) > 0;) unload->freed_ += freed;
    unload->SetDone();
}

void LoadedAssets::Hook() {
    static const bool hooked = [] {
        FrameHooks::Add(FrameHooks::Point::FrameStart, RunPending);
        FrameHooks::Add(FrameHooks::Point::Reset, [] { state() = {}; });
        return true;
    }();
    (void)hooked;
}

void LoadedAssets::Keep(std::shared_ptr<const void> asset) {
    if (!asset) return;
    Hook();
    state().kept.push_back(std::move(asset));
}

void LoadedAssets::Release(const void* asset) {
    auto& kept = state().kept;
    auto it = std::find_if(kept.begin(), kept.end(), [asset](const auto& a) { return a.get() == asset; });
    if (it == kept.end()) return;
    auto released = std::move(*it);
    kept.erase(it);
}

std::shared_ptr<AssetUnload> LoadedAssets::UnloadUnreferenced() {
    Hook();
    auto& pending = state().pending;
    if (!pending) pending = std::make_shared<AssetUnload>();
    return pending;
}

int LoadedAssets::count() { return static_cast<int>(state().kept.size()); }

}  // namespace engine
