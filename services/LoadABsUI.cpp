/*
 * Fetches a single bundle and instantiates every template listed in `assetsname` from it.
 * `OnFirstFrame` flushes the cache if asked and starts `loadScene`, which shows the slider, polls
 * the download and then places the copies. Each way out of the routine hides the slider again.
 */
#include "services/LoadABsUI.h"

#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleDownload.h"
#include "engine/assets/BundleName.h"
#include "engine/core/Log.h"
#include "services/WebAdress.h"

ENGINE_REGISTER_COMPONENT(LoadABsUI);

void LoadABsUI::OnFirstFrame() {
    if (IsUpdateVersion) engine::BundleCache::ClearCache();
    StartRoutine(loadScene());
}

void LoadABsUI::ShowSlider(bool shown) {
    if (SS) SS->sceneObject()->SetActive(shown);
}

engine::Routine LoadABsUI::loadScene() {
    co_await engine::EndOfFrame{};
    ShowSlider(true);
    std::string url = WebAdress::url_pre + ContentServer::kBundleFolder + BundleName + houzui;
    if (!engine::BundleName::IsValid(BundleName)) {
        engine::Log::Error(url + " is not a bundle address");
        ShowSlider(false);
        co_return;
    }
    auto download = engine::BundleDownload::LoadFromCacheOrDownload(url, 0);
    // The loop ends only when the download is done, so the error can be read right after it. A
    // missing slider does not shorten the wait.
    while (!download->isDone()) {
        if (SS) SS->setValue(download->progress());
        co_await engine::NextFrame{};
    }
    if (!download->error().empty()) {
        engine::Log::Error(url + " " + download->error());
        ShowSlider(false);
        co_return;
    }
    engine::AssetBundlePtr bundle = download->assetBundle();
    for (const std::string& name : assetsname) {
        engine::Log::Info("Ok");
        auto asset = bundle->LoadAsset(name, engine::BundleAsset::kTemplate);
        engine::SceneObject* copy = asset ? asset->Instantiate(transform()) : nullptr;
        if (!copy) {
            engine::Log::Error(url + " carries no template named " + name);
            // One missing template does not keep the others from being placed.
            continue;
        }
        copy->transform()->setLocalPosition({0, 0, 0});
        // Ends up holding the last copy placed, since each pass overwrites it.
        GG = copy;
    }
    bundle->Unload(false);
    ShowSlider(false);
}
