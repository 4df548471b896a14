#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace tessel {

/// Sample: loads a bundle through the manager (a plain download, shared and counted), logs its file list and
/// places its template "Flag" at this object. The bundle stays loaded for the rest of the run.
class LoadAssetBundle : public engine::Behaviour {
    ENGINE_COMPONENT(LoadAssetBundle, engine::Behaviour)
public:
    LoadAssetBundle() = default;
    LoadAssetBundle(const LoadAssetBundle&) = default;

    /// Up to and including the "/" before the platform folder.
    std::string BaseURL;
    /// The bundle's file name below the platform folder.
    std::string AssetBundleName;

    void OnFirstFrame() override;

private:
    engine::Routine Load();
};

}  // namespace tessel
