#pragma once
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Behaviour.h"

namespace tessel {

/// Sample: seven operations for scene buttons that load bundles with the platform's bundle functions directly:
/// from files below the project folder, by a plain download, through the versioned cache, and with a manifest.
class LoadAssets : public engine::Behaviour {
    ENGINE_COMPONENT(LoadAssets, engine::Behaviour)
public:
    LoadAssets();
    LoadAssets(const LoadAssets&) = default;
    static void DeclareMethods(engine::MethodTable<LoadAssets>& t);

    /// A file address of the bundle "earth" in the project's "AssetBundles" folder.
    std::string BundleURL;
    std::string AssetName = "earth";

    void LoadOne();
    void LoadNoRequest();
    void loadAll();
    void LoadManifest();
    void LoadNoManifest();
    void loadWWWNoStored();
    void LoadWWWStored();

private:
    engine::Routine NoStored();
    engine::Routine Stored();
    /// Opens a bundle file, logging when it cannot.
    static engine::AssetBundlePtr Open(const std::string& path);
};

}  // namespace tessel
