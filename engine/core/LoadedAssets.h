#pragma once
#include <memory>

#include "engine/core/AsyncOperation.h"

namespace engine {

/// An unload of unreferenced assets. It runs at the start of the frame after the one that asked for it, when
/// every object destroyed in the asking frame has let go of what it held, and is done from then on.
class AssetUnload final : public AsyncOperation {
public:
    /// Assets freed; 0 until done.
    int freed() const { return freed_; }

private:
    friend class LoadedAssets;
    int freed_ = 0;
};

/// The assets the runtime keeps loaded for reuse: what a loaded asset bundle has handed out, so that asking it
/// again gives the same asset. A kept asset stays in memory while anything refers to it (a component, a material,
/// a routine's local) and, once nothing does, until an unload of unreferenced assets frees it. Textures and meshes
/// that code makes are shared by reference and freed with their last reference: they are kept only when their
/// maker keeps them here. Main thread only.
class LoadedAssets {
public:
    /// Keeps `asset` in memory until an unload finds nothing else referring to it.
    static void Keep(std::shared_ptr<const void> asset);
    /// Stops keeping `asset`: from now on it lives only as long as something refers to it.
    static void Release(const void* asset);
    /// Frees every kept asset that nothing else refers to, and then whatever only those referred to. Calls made
    /// before it runs share one operation.
    static std::shared_ptr<AssetUnload> UnloadUnreferenced();
    /// Assets kept now.
    static int count();

private:
    static void Hook();
    static void RunPending();
};

}  // namespace engine
