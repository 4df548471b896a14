#pragma once
#include <vector>

#include "services/tessel/AssetBundleData.h"

namespace tessel {

/// The bundle build configuration as a whole: the bundles to build, in order, and two switches the build tooling
/// records. The running app never reads it.
class AssetBundleManageData {
public:
    std::vector<AssetBundleData> assetbundles;
    bool notUseBundleOnEditor = false;
    bool multiPlatform = false;
};

}  // namespace tessel
