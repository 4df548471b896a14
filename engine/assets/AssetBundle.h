#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetBundleFile.h"
#include "engine/assets/AssetBundleRequest.h"
#include "engine/assets/BundleAsset.h"

namespace engine {

/// A loaded asset bundle. Loading an asset hands out a shared asset that outlives the bundle: Unload(false)
/// drops the bundle's data and keeps what was taken from it, Unload(true) also marks those assets invalid.
/// While the bundle is loaded, what it handed out stays loaded (LoadedAssets), so asking again gives the same
/// asset until an unload of unreferenced assets frees it. An empty `type` matches every asset.
class AssetBundle {
public:
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    /// The bundle in `bytes`, or null (with `error` set) when they are not a whole, unaltered bundle.
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string_view bytes, std::string name,
                                                       std::string* error = nullptr);
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, std::string* error = nullptr);

    const std::string& name() const { return name_; }
    /// The checksum the bundle's file carries.
    std::uint32_t crc() const { return crc_; }
    bool isStreamedSceneAssetBundle() const { return contents_.streamedScenes; }
    bool loaded() const { return loaded_; }

    /// The scene entries' names (paths), in the bundle's order.
    std::vector<std::string> GetAllScenePaths() const;
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view name) const;

    /// The asset `name` of `type`, or null.
    BundleAssetPtr LoadAsset(std::string_view name, std::string_view type = {});
    /// Every asset of `type`, in the bundle's order.
    std::vector<BundleAssetPtr> LoadAllAssets(std::string_view type = {});
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name, std::string_view type = {});
    std::shared_ptr<AssetBundleRequest> LoadAllAssetsAsync(std::string_view type = {});
    /// The bundle's first asset, or null.
    BundleAssetPtr mainAsset();

    void Unload(bool unloadAllLoadedObjects);

private:
    AssetBundle() = default;
    BundleAssetPtr Take(std::size_t index);
    /// Gives up the assets handed out, which live on where they are referenced.
    void ReleaseTaken();

    std::string name_;
    std::uint32_t crc_ = 0;
    AssetBundleFile::Contents contents_;
    std::vector<std::weak_ptr<BundleAsset>> taken_;  ///< per entry: the asset handed out, while it lives
    bool loaded_ = true;
};

using AssetBundlePtr = std::shared_ptr<AssetBundle>;

}  // namespace engine
