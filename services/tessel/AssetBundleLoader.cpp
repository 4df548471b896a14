/*
 * Turns a configured path into a request address, asks the manager for the shared container behind
 * it, waits frame by frame until that is ready, then loads one asset and can place it. OnCreate
 * prepares the path, OnFirstFrame starts a load if none was started by hand, and OnDestroy returns
 * the user count. The current container, the count flag and the loading flags are shared between
 * the routine and the public calls, so callers poll IsLoading rather than wait on a result.
 */
#include "services/tessel/AssetBundleLoader.h"

#include <charconv>

#include "engine/assets/StreamingAssets.h"
#include "engine/core/SceneObject.h"
#include "services/tessel/AssetBundleContainer.h"
#include "services/tessel/AssetBundleManager.h"

ENGINE_REGISTER_COMPONENT(tessel::AssetBundleLoader);

namespace tessel {

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. `from` must not be empty, since an empty text is found at every position.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

AssetBundleContainer* AssetBundleLoader::AssetBundle() const { return _assetbundle.get(); }

// With the flag off, OnDestroy and a later reload leave the manager's count for this container
// alone.
void AssetBundleLoader::AdoptContainer(AssetBundleContainer* container) {
    _assetbundle = container;
    _holdsCount = false;
}

void AssetBundleLoader::OnCreate() {
    SSS = transform()->Find("load");
    MakeCompatibleOldVersion();
}

void AssetBundleLoader::OnFirstFrame() {
    if (!_isLoading && !_isLoaded) Load();
}

// Only a count taken by LoadAssetBundle is given back; an adopted container is merely forgotten.
// The manager can be found through the container because it adds containers to its own scene
// object.
void AssetBundleLoader::OnDestroy() {
    // The container's own manager, so that a loader ending after the manager never makes a new one.
    if (_assetbundle && _holdsCount)
        if (auto* manager = _assetbundle->sceneObject()->GetComponent<AssetBundleManager>())
            manager->UnloadBundle(_assetbundle.get());
    _assetbundle = nullptr;
    _holdsCount = false;
}

void AssetBundleLoader::SetURL(std::string url) {
    _path = std::move(url);
    _atStreamingAssets = false;
}

void AssetBundleLoader::SetStreamingAssetsPath(std::string path) {
    // Separators become "/" because MakeCompatibleOldVersion looks for the last "/" and URL builds
    // an address with it.
    _path = ReplaceAll(std::move(path), "\\", "/");
    _atStreamingAssets = true;
}

void AssetBundleLoader::Load() {
    if (_path.empty()) return;
    // Set before the routine starts, so OnFirstFrame does not start a second load and the
    // routine's final reset is not overwritten. The address is computed here too, so later path
    // changes do not affect a load under way.
    _isLoading = true;
    _isLoaded = false;
    StartRoutine(LoadAssetBundle(URL(), -1, 0));
}

void AssetBundleLoader::LoadFromCacheOrDownload(int version, std::uint32_t crc) {
    if (_path.empty()) return;
    _isLoading = true;
    StartRoutine(LoadAssetBundle(URL(), version, crc));
}

bool AssetBundleLoader::LoadStreamedScene() {
    return _assetbundle && _assetbundle->LoadStreamedScene(_assetName);
}

// Safe to repeat: a path that already holds the placeholder is left alone. A path without "/" gets
// it at the front, so "main" becomes "$(Platform)/main".
void AssetBundleLoader::MakeCompatibleOldVersion() {
    if (!_platformFolder || _path.find(AssetBundleManager::PlatformFolder) != std::string::npos) return;
    std::size_t slash = _path.rfind('/');
    std::size_t at = slash == std::string::npos ? 0 : slash + 1;
    _path.insert(at, std::string(AssetBundleManager::PlatformFolder) + "/");
}

std::string AssetBundleLoader::URL() const {
    std::string url = _path;
    if (_platformFolder && !url.empty())
        url = ReplaceAll(url, AssetBundleManager::PlatformFolder,
                         AssetBundleManager::GetPlatformFolder(engine::Application::platform()));
    if (_atStreamingAssets) {
        std::string root = engine::StreamingAssets::path();
        url = engine::Application::platform() == engine::RuntimePlatform::Android ? root + "/" + url
                                                                                  : "file://" + root + "/" + url;
    }
    return url;
}

float AssetBundleLoader::Progress() const { return _assetbundle ? _assetbundle->Progress : 0.0f; }

bool AssetBundleLoader::IsError() const { return _assetbundle && _assetbundle->IsError; }

std::string AssetBundleLoader::ErrorMsg() const { return _assetbundle ? _assetbundle->ErrorMsg : std::string(); }

// The whole text must be a number that fits 32 bits. "12ab" stops before the end and "4294967296"
// is one too large, so both give 0.
std::uint32_t AssetBundleLoader::CRC() const {
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(_crc.data(), _crc.data() + _crc.size(), value);
    return ec == std::errc() && end == _crc.data() + _crc.size() && !_crc.empty() ? value : 0;
}

// The extension comes without its dot and is compared case-sensitively: "png" selects a texture,
// "PNG" leaves the type open.
std::string_view AssetBundleLoader::GetType(std::string_view ext) {
    if (ext == kTemplateFileExtension) return engine::BundleAsset::kTemplate;
    if (ext == "png" || ext == "jpg" || ext == "bmp" || ext == "tga") return engine::BundleAsset::kTexture;
    if (ext == "mat") return engine::BundleAsset::kMaterial;
    if (ext == "txt") return engine::BundleAsset::kText;
    return {};
}

engine::Routine AssetBundleLoader::LoadAssetBundle(std::string url, int version, std::uint32_t crc) {
    // The new count is taken before the old one is given back, so reloading one address never unloads it.
    engine::Handle<AssetBundleContainer> previous = _assetbundle;
    bool heldPrevious = _holdsCount;
    auto* manager = AssetBundleManager::Instance();
    _assetbundle = manager->LoadBundleFromCacheOrDownloadAsync(url, version, crc);
    _holdsCount = true;
    if (previous && heldPrevious) manager->UnloadBundle(previous.get());

    // The routine follows its own handle while suspended, because another load may replace the
    // member in the meantime. The handle turns null if the container is destroyed, which ends the
    // wait.
    engine::Handle<AssetBundleContainer> container = _assetbundle;
    while (container && !container->IsReady) co_await engine::NextFrame{};
    if (container && !container->IsError && !_assetName.empty() && !container->IsStreamedSceneAssetBundle()) {
        std::string_view type;
        std::string name = _assetName;
        std::size_t dot = name.rfind('.');
        // "flag.png" asks for "flag" as a texture. A dot in first place is no extension, so ".png"
        // is requested whole and without a type.
        if (dot != std::string::npos && dot > 0) {
            type = GetType(std::string_view(name).substr(dot + 1));
            name.resize(dot);
        }
        auto request = container->AssetBundle->LoadAssetAsync(name, type);
        co_await request;
        if (SSS) engine::Object::Destroy(SSS->sceneObject());
        _asset = request->asset();
    }
    if (_instantiateAfterLoad && container) Place();
    // Reached without an asset as well, so a caller polling IsLoading is released after an error
    // and must check Asset or IsError.
    _isLoading = false;
    _isLoaded = true;
}

void AssetBundleLoader::Place() {
    if (_asset && _asset->isTemplate()) {
        engine::SceneObject* copy = _asset->Instantiate();
        if (!copy) return;
        // The local values are read before the parent changes and written back afterwards, so the
        // copy keeps the template's own offsets, now relative to this object.
        engine::Transform* t = copy->transform();
        auto position = t->localPosition();
        auto scale = t->localScale();
        auto rotation = t->localRotation();
        t->SetParent(transform());
        t->setLocalPosition(position);
        t->setLocalScale(scale);
        t->setLocalRotation(rotation);
    } else if (_assetbundle && _assetbundle->IsStreamedSceneAssetBundle()) {
        _assetbundle->LoadStreamedScene(_assetName);
    }
}

}  // namespace tessel
