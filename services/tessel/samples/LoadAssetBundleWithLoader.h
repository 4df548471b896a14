#pragma once
#include <string>

#include "engine/core/MonoBehaviour.h"

namespace tessel {

/// Sample: loads the template "ggg" from a bundle below the streaming-assets folder through a loader it adds to
/// itself, removes the loader (giving the bundle back) and places a copy of the template.
class LoadAssetBundleWithLoader : public engine::MonoBehaviour {
    ENGINE_COMPONENT(LoadAssetBundleWithLoader, engine::MonoBehaviour)
public:
    LoadAssetBundleWithLoader() = default;
    LoadAssetBundleWithLoader(const LoadAssetBundleWithLoader&) = default;

    std::string AssetBundlePath;

    void Start() override;

private:
    engine::Coroutine Load();
};

}  // namespace tessel
