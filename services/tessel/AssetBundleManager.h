#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "services/tessel/AssetBundleContainer.h"

namespace tessel {

class AssetBundleManageData;

/// The package's singleton on the scene object "AssetBundleManager", kept across scene loads. Each bundle
/// address is downloaded once while anybody uses it: every request counts one user, and the bundle is unloaded
/// (keeping the assets taken from it) when the last user gives it back.
class AssetBundleManager : public engine::Behaviour {
    ENGINE_COMPONENT(AssetBundleManager, engine::Behaviour)
public:
    /// The placeholder an address may carry for the running platform's folder.
    static constexpr std::string_view PlatformFolder = "$(Platform)";
    static constexpr std::string_view kSceneFileExtension = ".scene";

    struct Value {
        engine::Handle<AssetBundleContainer> AssetBundle;
        int Counter = 0;
    };

    AssetBundleManager() = default;
    AssetBundleManager(const AssetBundleManager&) = default;

    /// The singleton, made on first use.
    static AssetBundleManager* Instance();
    /// Destroys the manager's object at once; the next Instance starts with an empty table.
    static void DestroyInstance();

    /// The table holds `url` as given (the placeholder is not replaced).
    bool HasLoaded(std::string_view url) const;
    /// The shared container of the address; counts one user and starts the download on the first request.
    /// A negative version makes a plain download, any other goes through the versioned cache.
    AssetBundleContainer* LoadBundleFromCacheOrDownloadAsync(std::string_view url, int version,
                                                            std::uint32_t crc = 0);
    AssetBundleContainer* LoadBundleAsync(std::string_view url) { return LoadBundleFromCacheOrDownloadAsync(url, -1); }
    /// Gives back one user count of the container's address.
    void UnloadBundle(AssetBundleContainer* container);
    /// Gives back one user count of the table key `filename`.
    void UnloadBundle(std::string_view filename);

    static std::string GetPlatformFolder(engine::RuntimePlatform platform);
    /// The build configuration is build-time data: the running app has none.
    static std::shared_ptr<AssetBundleManageData> GetManageData(bool loadBackup);

    /// The users counted for `key`, or -1 when the table does not hold it.
    int CountOf(std::string_view key) const;
    std::size_t bundleCount() const { return _assetBundleDic.size(); }

private:
    engine::Routine LoadAssetBundle(engine::Handle<AssetBundleContainer> container, std::string url, int version,
                                    std::uint32_t crc);
    static void ReleaseBundle(AssetBundleContainer* container);

    std::map<std::string, Value, std::less<>> _assetBundleDic;
};

}  // namespace tessel
