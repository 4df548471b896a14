#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/BundleAsset.h"
#include "services/tessel/BundleAssetInfo.h"

namespace tessel {

/// The file list every bundle other than a scene bundle carries as its asset "list": a data asset of type
/// "BundleAssetList" whose data is one name a line.
class BundleAssetList {
public:
    static constexpr const char* kType = "BundleAssetList";
    static constexpr const char* kAssetName = "list";

    std::vector<BundleAssetInfo> Assets;

    /// The list an asset holds, or nothing when the asset is not a file list.
    static std::optional<BundleAssetList> FromAsset(const engine::BundleAsset* asset);
    /// The asset's data for `names` (what the bundle tool writes).
    static std::string ToText(const std::vector<std::string>& names);
};

}  // namespace tessel
