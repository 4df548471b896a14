/*
 * Keeps one table entry per resolved bundle address, with its container and the number of users. A
 * first request creates the container, enters it and starts the download routine; later requests
 * only raise the count. The routine fills the container while its users poll it, and checks after
 * each wait that it still exists. UnloadBundle lowers the count and at zero releases the container
 * and drops the entry, so each counted request needs one matching unload.
 */
#include "services/tessel/AssetBundleManager.h"

#include "engine/assets/BundleDownload.h"
#include "engine/core/SceneObject.h"
#include "services/tessel/BundleAssetList.h"
#include "services/tessel/DebugUtility.h"

ENGINE_REGISTER_COMPONENT(tessel::AssetBundleManager);

namespace tessel {

using DebugUtility::Debug;

namespace {

// The handle reads as empty once the object is destroyed by other means, so Instance then makes a
// new manager instead of returning a dead pointer.
engine::Handle<AssetBundleManager>& instance() {
    static engine::Handle<AssetBundleManager> h;
    return h;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::vector<BundleAssetInfo> SceneList(const engine::AssetBundle& bundle) {
    std::vector<BundleAssetInfo> list;
    for (auto& path : bundle.GetAllScenePaths()) list.emplace_back(path);
    return list;
}

}  // namespace

AssetBundleManager* AssetBundleManager::Instance() {
    if (!instance()) {
        auto* go = engine::SceneObject::Create("AssetBundleManager");
        engine::Object::KeepAcrossScenes(go);
        instance() = go->AddComponent<AssetBundleManager>();
    }
    return instance().get();
}

void AssetBundleManager::DestroyInstance() {
    if (!instance()) return;
    // The singleton's own object, rather than whatever object carries its name.
    engine::Object::DestroyImmediate(instance()->sceneObject());
    instance() = nullptr;
}

// The result becomes part of addresses and table keys, so it must match the folder names on the
// server or disk. The three desktop players share one folder; a platform not listed gets its enum
// value as decimal text.
std::string AssetBundleManager::GetPlatformFolder(engine::RuntimePlatform platform) {
    using engine::RuntimePlatform;
    switch (platform) {
        case RuntimePlatform::IPhonePlayer: return "iPhone";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::WindowsPlayer:
        case RuntimePlatform::OSXPlayer:
        case RuntimePlatform::LinuxPlayer: return "Standalone";
        case RuntimePlatform::LinuxEditor: return "LinuxEditor";
    }
    return std::to_string(static_cast<int>(platform));
}

std::shared_ptr<AssetBundleManageData> AssetBundleManager::GetManageData(bool) { return nullptr; }

// An entry exists from the first request on, so this is also true while the download runs and
// after it has failed.
bool AssetBundleManager::HasLoaded(std::string_view url) const { return _assetBundleDic.contains(url); }

int AssetBundleManager::CountOf(std::string_view key) const {
    auto it = _assetBundleDic.find(key);
    return it == _assetBundleDic.end() ? -1 : it->second.Counter;
}

AssetBundleContainer* AssetBundleManager::LoadBundleFromCacheOrDownloadAsync(std::string_view url, int version,
                                                                             std::uint32_t crc) {
    // The table key is the address with the placeholder resolved: on Android "$(Platform)/main" is
    // stored as "Android/main". Lookups by text must use that form.
    std::string key = ReplaceAll(std::string(url), PlatformFolder, GetPlatformFolder(engine::Application::platform()));
    auto it = key.empty() ? _assetBundleDic.end() : _assetBundleDic.find(key);
    // An entry whose container was destroyed under it (its object removed by hand) is made afresh.
    if (it != _assetBundleDic.end() && !it->second.AssetBundle) {
        _assetBundleDic.erase(it);
        it = _assetBundleDic.end();
    }
    if (it == _assetBundleDic.end()) {
        Value value;
        auto* container = sceneObject()->AddComponent<AssetBundleContainer>();
        value.AssetBundle = container;
        // An empty address gets a container of its own, with no entry, count or download.
        if (key.empty()) return container;
        container->key_ = key;
        Debug::Log("AssetBundleManager:\n\tLoadBundle " + key);
        it = _assetBundleDic.emplace(key, value).first;
        StartRoutine(LoadAssetBundle(container, key, version, crc));
    }
    // Requests for a known key join the existing download or its result; their version and
    // checksum have no effect. The first request counts here as well, taking the new entry from 0
    // to 1.
    it->second.Counter += 1;
    return it->second.AssetBundle.get();
}

// Polls the download, then hands the container either the error or the bundle with its list of
// names. The container is held by handle because its last user may release it during a wait.
engine::Routine AssetBundleManager::LoadAssetBundle(engine::Handle<AssetBundleContainer> container,
                                                    std::string url, int version, std::uint32_t crc) {
    auto download = version < 0 ? engine::BundleDownload::Get(url, crc)
                                : engine::BundleDownload::LoadFromCacheOrDownload(url, version, crc);
    while (!download->isDone()) {
        // Every user gave the container back before the download ended: nobody is left to hand it to.
        if (!container) {
            download->Dispose();
            co_return;
        }
        container->Progress = download->progress();
        co_await engine::NextFrame{};
    }
    if (!container) co_return;
    if (!download->error().empty()) {
        Debug::LogError("AssetBundleManager:\n\tload \"{0}\" error:{1}", {url, download->error()});
        // A failed download leaves the file list absent, whereas a bundle that carries no list
        // gets an empty one.
        container->Initialize(url, nullptr, std::nullopt);
        container->SetError(download->error());
        co_return;
    }
    engine::AssetBundlePtr bundle = download->assetBundle();
    std::vector<BundleAssetInfo> list;
    if (bundle->isStreamedSceneAssetBundle()) {
        // A scene bundle has no list asset, so its scene paths serve as the list.
        list = SceneList(*bundle);
    } else {
        auto request = bundle->LoadAssetAsync(BundleAssetList::kAssetName, BundleAssetList::kType);
        co_await request;
        // Waiting for the list gives the last user another chance to leave, so the earlier check
        // no longer holds.
        if (!container) co_return;
        if (auto read = BundleAssetList::FromAsset(request->asset().get()))
            list = std::move(read->Assets);
        else
            Debug::LogWarning("AssetBundleManager:\n\t\"" + url + "\" carries no file list");
    }
    container->Initialize(url, bundle, std::move(list));
    download->Dispose();
}

void AssetBundleManager::UnloadBundle(std::string_view filename) {
    auto it = filename.empty() ? _assetBundleDic.end() : _assetBundleDic.find(filename);
    if (it == _assetBundleDic.end()) return;
    // With two users the first call goes from 2 to 1 and stops here; the second reaches 0 and
    // releases the bundle.
    if (--it->second.Counter > 0) return;
    Debug::Log("AssetBundleManager:\n\tUnload " + std::string(filename));
    // The container is released while the entry still exists, because the pointer is read from it.
    ReleaseBundle(it->second.AssetBundle.get());
    _assetBundleDic.erase(it);
}

void AssetBundleManager::UnloadBundle(AssetBundleContainer* container) {
    if (!engine::IsAlive(container)) return;
    // A container still downloading has no name yet; the table knows it by the key it was made for, and its
    // count must go down there or the entry would outlive its container.
    const std::string& key = container->Name.empty() ? container->key_ : container->Name;
    auto it = key.empty() ? _assetBundleDic.end() : _assetBundleDic.find(key);
    if (it != _assetBundleDic.end() && it->second.AssetBundle.get() == container) {
        // The key is copied because it refers to a string inside the container, which this call
        // may destroy.
        UnloadBundle(std::string(key));
        return;
    }
    // Containers the table does not hold under their key, such as one made for an empty address,
    // have no count and are released at once.
    ReleaseBundle(container);
}

void AssetBundleManager::ReleaseBundle(AssetBundleContainer* container) {
    if (!engine::IsAlive(container)) return;
    // False keeps the assets already taken from the bundle usable. During a download there is no
    // bundle yet; destroying the container makes the routine dispose of the download.
    if (container->AssetBundle) container->AssetBundle->Unload(false);
    engine::Object::DestroyImmediate(container);
}

}  // namespace tessel
