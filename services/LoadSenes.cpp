/*
 * Loads two bundles strictly in turn, the font and then the poster, and uses their contents only
 * when both have arrived. `Begin` starts a download and `Failed` judges and logs its outcome, so a
 * failed font means the poster is never requested.
 */
#include "services/LoadSenes.h"

#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleDownload.h"
#include "engine/assets/BundleName.h"
#include "engine/core/Log.h"
#include "services/WebAdress.h"

ENGINE_REGISTER_COMPONENT(LoadSenes);

namespace {

/// The download of one named bundle; null (after logging) when it failed.
std::shared_ptr<engine::BundleDownload> Begin(const std::string& name, const std::string& suffix, std::string& url) {
    // The address is handed back even when the name is refused, because `Failed` needs it for its
    // message.
    url = WebAdress::url_pre + ContentServer::kBundleFolder + name + suffix;
    if (!engine::BundleName::IsValid(name)) return nullptr;
    return engine::BundleDownload::LoadFromCacheOrDownload(url, 0);
}

// A null download means that `Begin` refused the name; otherwise the download's own error decides.
// Call it only after the download has been awaited.
bool Failed(const std::shared_ptr<engine::BundleDownload>& download, const std::string& url) {
    if (!download) {
        engine::Log::Error(url + " is not a bundle address");
        return true;
    }
    if (download->error().empty()) return false;
    engine::Log::Error(url + " " + download->error());
    return true;
}

}  // namespace

void LoadSenes::OnFirstFrame() {
    engine::BundleCache::ClearCache();
    StartRoutine(loadScene());
}

engine::Routine LoadSenes::loadScene() {
    co_await engine::EndOfFrame{};
    std::string fontUrl, posterUrl;
    auto font = Begin(basename, houzui, fontUrl);
    if (font) co_await font;
    if (Failed(font, fontUrl)) co_return;
    auto poster = Begin(assetsname, houzui, posterUrl);
    if (poster) co_await poster;
    if (Failed(poster, posterUrl)) co_return;

    engine::Log::Info("Ok");
    // Both assets are taken out before the bundles are unloaded below.
    FF = font->assetBundle()->LoadAsset(basename, engine::BundleAsset::kFont);
    auto asset = poster->assetBundle()->LoadAsset(assetsname, engine::BundleAsset::kTemplate);
    engine::SceneObject* copy = asset ? asset->Instantiate(transform()) : nullptr;
    if (copy) {
        copy->transform()->setLocalPosition({0, 0, 0});
        GG = copy;
    } else {
        engine::Log::Error(posterUrl + " carries no template named " + assetsname);
    }
    font->assetBundle()->Unload(false);
    poster->assetBundle()->Unload(false);
}
