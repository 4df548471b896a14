#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/BundleAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace tessel {

class AssetBundleContainer;

/// Loads one asset (or opens one scene) from a bundle address through the manager, optionally placing it under
/// itself, and reports the download's progress. It holds at most one user count, for its current container,
/// and gives it back when it is destroyed.
class AssetBundleLoader : public engine::Behaviour {
    ENGINE_COMPONENT(AssetBundleLoader, engine::Behaviour)
public:
    AssetBundleLoader() = default;
    AssetBundleLoader(const AssetBundleLoader&) = default;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    void SetURL(std::string url);
    void SetStreamingAssetsPath(std::string path);
    /// A plain download (the version setting is not used).
    void Load();
    void LoadFromCacheOrDownload(int version, std::uint32_t crc = 0);
    bool LoadStreamedScene();
    /// Puts the platform placeholder before the last part of the path ("bundles/main" -> "bundles/$(Platform)/main").
    void MakeCompatibleOldVersion();

    /// The address actually requested.
    std::string URL() const;
    float Progress() const;
    bool IsError() const;
    std::string ErrorMsg() const;

    const std::string& Path() const { return _path; }
    void Path(std::string path) { _path = std::move(path); }
    AssetBundleContainer* AssetBundle() const;
    const std::string& AssetName() const { return _assetName; }
    void AssetName(std::string name) { _assetName = std::move(name); }
    const std::string& AssetBundleName() const { return _assetbundleName; }
    void AssetBundleName(std::string name) { _assetbundleName = std::move(name); }
    bool PlatformFolder() const { return _platformFolder; }
    void PlatformFolder(bool on) { _platformFolder = on; }
    bool InstantiateAfterLoad() const { return _instantiateAfterLoad; }
    void InstantiateAfterLoad(bool on) { _instantiateAfterLoad = on; }
    int Version() const { return _version; }
    void Version(int version) { _version = version; }
    bool AtStreamingAssets() const { return _atStreamingAssets; }
    bool IsLoading() const { return _isLoading; }
    bool IsLoaded() const { return _isLoaded; }
    const engine::BundleAssetPtr& Asset() const { return _asset; }
    /// The checksum: `_crc` read as an unsigned decimal number, 0 when it is not one.
    std::uint32_t CRC() const;
    void CRC(std::uint32_t crc) { _crc = std::to_string(crc); }

    /// The asset type an extension selects; empty for any asset.
    static std::string_view GetType(std::string_view extension);
    static constexpr std::string_view kTemplateFileExtension = "template";

private:
    friend class AssetBundleContainer;
    /// Takes over a container without a count of its own (a loader made by the container).
    void AdoptContainer(AssetBundleContainer* container);
    engine::Routine LoadAssetBundle(std::string url, int version, std::uint32_t crc);
    void Place();

    std::string _path;
    std::string _assetbundleName;
    std::string _assetName;
    bool _atStreamingAssets = false;
    bool _platformFolder = false;
    bool _instantiateAfterLoad = false;
    int _version = -1;
    std::string _crc;

    engine::Handle<engine::Transform> SSS;
    bool _isLoading = false;
    bool _isLoaded = false;
    engine::BundleAssetPtr _asset;
    engine::Handle<AssetBundleContainer> _assetbundle;
    bool _holdsCount = false;  ///< whether a user count of `_assetbundle` is this loader's
};

}  // namespace tessel
