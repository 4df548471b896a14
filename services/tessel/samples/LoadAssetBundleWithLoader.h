#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace tessel {

/// Sample: loads the template "ggg" from a bundle below the streaming-assets folder through a loader it adds to
/// itself, removes the loader (giving the bundle back) and places a copy of the template.
class LoadAssetBundleWithLoader : public engine::Behaviour {
    ENGINE_COMPONENT(LoadAssetBundleWithLoader, engine::Behaviour)
public:
    LoadAssetBundleWithLoader() = default;
    LoadAssetBundleWithLoader(const LoadAssetBundleWithLoader&) = default;

    std::string AssetBundlePath;

    void OnFirstFrame() override;

private:
    engine::Routine Load();
};

}  // namespace tessel
