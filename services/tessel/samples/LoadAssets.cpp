/*
 * Seven public methods each get a bundle, hand its assets to Place, and unload the bundle once
 * placing is done. Those that read files do all their work inside the call, going through Open,
 * which reports failures. The two download methods only start a routine and return; the routine
 * resumes when the download has ended and reads BundleURL and AssetName from the component.
 * DeclareMethods enters the seven in the method table under their names.
 */
#include "services/tessel/samples/LoadAssets.h"

#include <sstream>

#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleDownload.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

ENGINE_REGISTER_COMPONENT(tessel::LoadAssets);

namespace tessel {

namespace {

// A relative path, unlike the dependency folder in LoadManifest, which is built from dataPath().
constexpr const char* kSphere = "Assets/AssetBundles/Sphere";

// Null and non-template assets are skipped, so callers can pass a failed lookup or every asset of
// a bundle unchecked.
void Place(const engine::BundleAssetPtr& asset) {
    if (asset && asset->isTemplate()) asset->Instantiate();
}

/// The dependencies a manifest asset lists for `bundle`: its data has one line per bundle,
/// "name: dependency dependency ...".
std::vector<std::string> DependenciesOf(const engine::BundleAsset& manifest, const std::string& bundle) {
    std::istringstream in(manifest.text());
    std::string line;
    while (std::getline(in, line)) {
        // For bundle "earth", the line "earth: sphere common" has its colon at 5; the five
        // characters before it match, and the rest splits at whitespace into "sphere" and
        // "common". The whole name is compared, so "earth11: x" does not match. The first matching
        // line wins.
        std::size_t colon = line.find(':');
        if (colon == std::string::npos || line.substr(0, colon) != bundle) continue;
        std::istringstream deps(line.substr(colon + 1));
        std::vector<std::string> out;
        for (std::string d; deps >> d;) out.push_back(d);
        return out;
    }
    // A bundle with no line gives the same empty list as one listed without dependencies.
    return {};
}

}  // namespace

LoadAssets::LoadAssets() : BundleURL("file://" + engine::Application::dataPath() + "/AssetBundles/earth") {}

void LoadAssets::DeclareMethods(engine::MethodTable<LoadAssets>& t) {
    t.Add("LoadOne", &LoadAssets::LoadOne);
    t.Add("LoadNoRequest", &LoadAssets::LoadNoRequest);
    t.Add("loadAll", &LoadAssets::loadAll);
    t.Add("LoadManifest", &LoadAssets::LoadManifest);
    t.Add("LoadNoManifest", &LoadAssets::LoadNoManifest);
    t.Add("loadWWWNoStored", &LoadAssets::loadWWWNoStored);
    t.Add("LoadWWWStored", &LoadAssets::LoadWWWStored);
}

// Returns null after logging the error, so callers need only test the pointer and leave.
engine::AssetBundlePtr LoadAssets::Open(const std::string& path) {
    std::string error;
    auto bundle = engine::AssetBundle::LoadFromFile(path, &error);
    if (!bundle) engine::Log::Error(error);
    return bundle;
}

void LoadAssets::LoadOne() {
    auto bundle = Open(kSphere);
    if (!bundle) return;
    // The result is taken in the same statement, with no frame in between.
    Place(bundle->LoadAssetAsync("sphere", engine::BundleAsset::kTemplate)->asset());
    bundle->Unload(false);
}

void LoadAssets::LoadNoRequest() {
    auto bundle = Open(kSphere);
    if (!bundle) return;
    Place(bundle->LoadAsset("sphere"));
    bundle->Unload(false);
}

void LoadAssets::loadAll() {
    auto bundle = Open(kSphere);
    if (!bundle) return;
    for (auto& asset : bundle->LoadAllAssets()) Place(asset);
    bundle->Unload(false);
}

void LoadAssets::LoadManifest() {
    auto manifestBundle = Open("Assets/AssetBundles/AssetBundles");
    if (!manifestBundle) return;
    auto manifest = manifestBundle->LoadAsset("AssetBundleManifest", "AssetBundleManifest");
    // Without a manifest the list is empty and "earth" is still tried. The names are copied out as
    // strings, so the manifest is not needed after this line.
    std::vector<std::string> dependencies = manifest ? DependenciesOf(*manifest, "earth") : std::vector<std::string>{};
    engine::Log::Info(std::to_string(dependencies.size()));
    std::string folder = engine::Application::dataPath() + "/AssetBundles/";
    // Holds the dependencies open until "earth" has been loaded and placed. One that fails to open
    // is logged by Open and left out, and the others still load.
    std::vector<engine::AssetBundlePtr> opened;
    for (auto& name : dependencies)
        if (auto b = Open(folder + name)) opened.push_back(b);
    if (auto earth = Open(folder + "earth")) {
        Place(earth->LoadAsset("earth", engine::BundleAsset::kTemplate));
        earth->Unload(false);
    }
    // Must stay after the placing of "earth", which may use assets from these bundles.
    for (auto& b : opened) b->Unload(false);
    manifestBundle->Unload(true);
}

void LoadAssets::LoadNoManifest() {
    auto bundle = Open("Assets/AssetBundles/earth11");
    if (!bundle) return;
    Place(bundle->LoadAssetAsync("earth11", engine::BundleAsset::kTemplate)->asset());
    bundle->Unload(false);
}

void LoadAssets::loadWWWNoStored() { StartRoutine(NoStored()); }

void LoadAssets::LoadWWWStored() { StartRoutine(Stored()); }

engine::Routine LoadAssets::NoStored() {
    auto download = engine::BundleDownload::Get(BundleURL);
    co_await download;
    // The error is checked before the bundle is touched; this path disposes of the download itself
    // because co_return skips the end of the routine.
    if (!download->error().empty()) {
        engine::Log::Error("WWW download had an error:" + download->error());
        download->Dispose();
        co_return;
    }
    auto bundle = download->assetBundle();
    // An empty AssetName selects the bundle's main asset.
    Place(AssetName.empty() ? bundle->mainAsset() : bundle->LoadAsset(AssetName));
    bundle->Unload(false);
    download->Dispose();
}

// Waits a frame at a time until the cache is ready, and only then asks it for the bundle.
engine::Routine LoadAssets::Stored() {
    while (!engine::BundleCache::ready()) co_await engine::NextFrame{};
    auto download = engine::BundleDownload::LoadFromCacheOrDownload(BundleURL, 0);
    co_await download;
    if (!download->error().empty()) {
        engine::Log::Error("WWW download had an error:" + download->error());
        download->Dispose();
        co_return;
    }
    auto bundle = download->assetBundle();
    // An empty name places the main asset; any other value places every template in the bundle.
    if (AssetName.empty())
        Place(bundle->mainAsset());
    else
        for (auto& asset : bundle->LoadAllAssets()) Place(asset);
    bundle->Unload(false);
    download->Dispose();
}

}  // namespace tessel
