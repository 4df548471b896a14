#pragma once
#include <vector>

#include "engine/assets/BundleAsset.h"
#include "engine/core/AsyncOperation.h"

namespace engine {

/// An asset load from a bundle. Loads finish within the call that starts them; routines still wait on them as on
/// any operation, so the code reads the same as where the load takes frames.
class AssetBundleRequest : public AsyncOperation {
public:
    explicit AssetBundleRequest(std::vector<BundleAssetPtr> assets) : assets_(std::move(assets)) { SetDone(); }

    /// The first asset loaded; null when none matched.
    BundleAssetPtr asset() const { return assets_.empty() ? nullptr : assets_.front(); }
    const std::vector<BundleAssetPtr>& allAssets() const { return assets_; }

private:
    std::vector<BundleAssetPtr> assets_;
};

}  // namespace engine
