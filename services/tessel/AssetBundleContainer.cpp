/*
 * Holds the outcome of a bundle download and hands out its contents. Initialize stores the result
 * and marks the container ready; the accessors go through CheckReady first, then cope with a null
 * bundle, since ready means only that the download ended. GetAsset and GetAllAsset answer
 * directly, GetAssetAsync works through a new loader component, and LoadStreamedScene switches
 * scene.
 */
#include "services/tessel/AssetBundleContainer.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "services/tessel/AssetBundleLoader.h"
#include "services/tessel/AssetBundleManager.h"
#include "services/tessel/BundleAssetList.h"
#include "services/tessel/DebugUtility.h"

ENGINE_REGISTER_COMPONENT(tessel::AssetBundleContainer);

namespace tessel {

using DebugUtility::Debug;

void AssetBundleContainer::Initialize(std::string url, engine::AssetBundlePtr bundle,
                                      std::optional<std::vector<BundleAssetInfo>> list) {
    Name = std::move(url);
    AssetBundle = std::move(bundle);
    IsReady = true;
    Progress = 1.0f;
    FileList = std::move(list);
}

// Leaves IsReady alone, so the accessors go on refusing until Initialize has run as well.
void AssetBundleContainer::SetError(std::string msg) {
    IsError = true;
    ErrorMsg = std::move(msg);
}

bool AssetBundleContainer::CheckReady() const {
    if (IsReady) return true;
    Debug::LogError("AssetBundleManager:\n\tAssetbundle don't ready.");
    return false;
}

engine::BundleAssetPtr AssetBundleContainer::GetAsset(std::string_view name, std::string_view type) {
    // Not being ready is logged by CheckReady, while a ready container without a bundle returns
    // null silently.
    if (!CheckReady() || !AssetBundle) return nullptr;
    auto asset = AssetBundle->LoadAsset(name);
    return asset && asset->Is(type) ? asset : nullptr;
}

std::vector<engine::BundleAssetPtr> AssetBundleContainer::GetAllAsset(std::string_view type) {
    std::vector<engine::BundleAssetPtr> out;
    if (!CheckReady() || !AssetBundle) return out;
    // The file list travels inside the bundle as an asset, so it is skipped under either of its
    // two names.
    for (auto& a : AssetBundle->LoadAllAssets(type))
        if (a->name() != BundleAssetList::kAssetName && a->name() != "BundleAssetList") out.push_back(a);
    return out;
}

AssetBundleLoader* AssetBundleContainer::GetAssetAsync(std::string name) {
    if (!CheckReady()) return nullptr;
    auto* loader = sceneObject()->AddComponent<AssetBundleLoader>();
    loader->SetURL(Name);
    loader->AssetName(std::move(name));
    loader->AdoptContainer(this);
    // Load comes last, after the address, the asset name and this container have been set on the
    // loader.
    loader->Load();
    return loader;
}

bool AssetBundleContainer::LoadStreamedScene(std::string_view name) {
    if (!CheckReady() || !IsStreamedSceneAssetBundle()) return false;
    // Both sides are cut at the extension before they are compared. When it is absent, find
    // returns npos and substr keeps the whole name, so both spellings match; folders in the path
    // must match too.
    std::string_view wanted = name.substr(0, name.find(AssetBundleManager::kSceneFileExtension));
    // Only scenes this bundle names can be opened, and only when the app has registered them.
    for (auto& path : AssetBundle->GetAllScenePaths()) {
        std::string_view p = path;
        if (p.substr(0, p.find(AssetBundleManager::kSceneFileExtension)) != wanted) continue;
        auto scene = AssetBundle->LoadAsset(path, engine::BundleAsset::kScene);
        // The scene asset's text is the name the scene manager knows it by; a negative index means
        // no such scene is registered.
        if (!scene || engine::SceneManager::BuildIndexOf(scene->text()) < 0) {
            Debug::LogError("AssetBundleManager:\n\tno registered scene for \"" + path + "\"");
            return false;
        }
        engine::SceneManager::LoadScene(scene->text());
        return true;
    }
    Debug::LogError("AssetBundleManager:\n\tthe bundle has no scene \"" + std::string(name) + "\"");
    return false;
}

}  // namespace tessel
