/*
 * Keeps the parsed entries of a bundle in memory and hands them out as shared assets. Loading from
 * a file reads the bytes and then takes the same path as loading from memory. The load calls look
 * up entries and go through Take, which creates an asset on demand and registers it with
 * LoadedAssets. Unload drops the entries, after which load calls find nothing.
 */
#include "engine/assets/AssetBundle.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/LoadedAssets.h"

namespace engine {

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string_view bytes, std::string name,
                                                         std::string* error) {
    auto contents = AssetBundleFile::Read(bytes, error);
    if (!contents) return nullptr;
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->name_ = std::move(name);
    bundle->crc_ = AssetBundleFile::StoredCrc(bytes);
    bundle->contents_ = std::move(*contents);
    // One slot for each entry, since Take uses the same index for both lists.
    bundle->taken_.resize(bundle->contents_.entries.size());
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string* error) {
    auto bytes = AtomicFile::Read(path);
    if (!bytes) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    // Without a slash the search gives npos, and adding 1 wraps to 0, so the whole path becomes
    // the name; "a/b" gives "b".
    std::string name = path.substr(path.find_last_of('/') + 1);
    return LoadFromMemory(*bytes, std::move(name), error);
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> out;
    for (auto& e : contents_.entries)
        if (e.type == BundleAsset::kScene) out.push_back(e.name);
    return out;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> out;
    for (auto& e : contents_.entries) out.push_back(e.name);
    return out;
}

bool AssetBundle::Contains(std::string_view name) const {
    for (auto& e : contents_.entries)
        if (e.name == name) return true;
    return false;
}

AssetBundle::~AssetBundle() { ReleaseTaken(); }

// The index must be that of an existing entry. The slot holds only a weak pointer, so repeated
// requests share one object while it lives and a new one is made after it has gone.
BundleAssetPtr AssetBundle::Take(std::size_t index) {
    if (BundleAssetPtr asset = taken_[index].lock()) return asset;
    const auto& e = contents_.entries[index];
    auto asset = std::make_shared<BundleAsset>(e.name, e.type, e.payload);
    LoadedAssets::Keep(asset);
    taken_[index] = asset;
    return asset;
}

// Clearing the slots makes a second call, from the destructor after Unload, do nothing.
void AssetBundle::ReleaseTaken() {
    for (auto& taken : taken_)
        if (BundleAssetPtr asset = taken.lock()) LoadedAssets::Release(asset.get());
    taken_.clear();
}

BundleAssetPtr AssetBundle::LoadAsset(std::string_view name, std::string_view type) {
    if (!loaded_) return nullptr;
    for (std::size_t i = 0; i < contents_.entries.size(); ++i) {
        const auto& e = contents_.entries[i];
        // The first match in bundle order wins, and an empty type accepts every type.
        if (e.name == name && (type.empty() || e.type == type)) return Take(i);
    }
    return nullptr;
}

std::vector<BundleAssetPtr> AssetBundle::LoadAllAssets(std::string_view type) {
    std::vector<BundleAssetPtr> out;
    if (!loaded_) return out;
    for (std::size_t i = 0; i < contents_.entries.size(); ++i)
        if (type.empty() || contents_.entries[i].type == type) out.push_back(Take(i));
    return out;
}

// The asset is loaded before the request exists; one that is not found gives a request with an
// empty list, not a null request.
std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name, std::string_view type) {
    std::vector<BundleAssetPtr> found;
    if (auto a = LoadAsset(name, type)) found.push_back(std::move(a));
    return std::make_shared<AssetBundleRequest>(std::move(found));
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAllAssetsAsync(std::string_view type) {
    return std::make_shared<AssetBundleRequest>(LoadAllAssets(type));
}

BundleAssetPtr AssetBundle::mainAsset() {
    if (!loaded_ || contents_.entries.empty()) return nullptr;
    return Take(0);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // Marking has to precede ReleaseTaken, which empties the slots needed to reach the assets.
    // Holders elsewhere keep their object but find it no longer valid; with false it stays valid
    // for them.
    if (unloadAllLoadedObjects)
        for (auto& taken : taken_)
            if (BundleAssetPtr asset = taken.lock()) asset->valid_ = false;
    ReleaseTaken();
    contents_ = {};
    loaded_ = false;
}

}  // namespace engine
