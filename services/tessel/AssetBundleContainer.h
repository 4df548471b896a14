#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Behaviour.h"
#include "services/tessel/BundleAssetInfo.h"

namespace tessel {

class AssetBundleLoader;

/// One bundle address's shared state on the manager's object: the downloaded bundle, its file list, and whether
/// the download has ended (`IsReady`) and failed (`IsError`, `ErrorMsg`).
class AssetBundleContainer : public engine::Behaviour {
    ENGINE_COMPONENT(AssetBundleContainer, engine::Behaviour)
public:
    AssetBundleContainer() = default;
    AssetBundleContainer(const AssetBundleContainer&) = default;

    engine::AssetBundlePtr AssetBundle;  ///< null while downloading and after a failure
    std::string Name;                    ///< the address; set when the download ends
    std::optional<std::vector<BundleAssetInfo>> FileList;  ///< none after a failure
    bool IsReady = false;
    bool IsError = false;
    std::string ErrorMsg;
    float Progress = 0.0f;

    bool IsStreamedSceneAssetBundle() const { return AssetBundle && AssetBundle->isStreamedSceneAssetBundle(); }

    void Initialize(std::string url, engine::AssetBundlePtr bundle, std::optional<std::vector<BundleAssetInfo>> list);
    void SetError(std::string msg);

    /// The asset `name` when it is of `type` (empty: any); null when not ready or not found.
    engine::BundleAssetPtr GetAsset(std::string_view name, std::string_view type = {});
    /// Every asset of `type` in the bundle's order, the file list left out.
    std::vector<engine::BundleAssetPtr> GetAllAsset(std::string_view type = {});
    /// A new loader on the manager's object for the asset `name` of this container, already loading.
    AssetBundleLoader* GetAssetAsync(std::string name);
    /// Opens a scene this scene bundle carries, by its path with or without the scene-file extension.
    bool LoadStreamedScene(std::string_view name);

    /// The table key this container was made for (empty for one never recorded).
    const std::string& key() const { return key_; }

private:
    friend class AssetBundleManager;
    bool CheckReady() const;
    std::string key_;
};

}  // namespace tessel
