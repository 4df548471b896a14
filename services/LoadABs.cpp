/*
 * Turns the list `assetsname` into objects in the scene, one bundle after another. `LoadAB` starts
 * `loadScene`, which first waits for `LoadCommon` if the run still lacks the common bundle, then
 * downloads, instantiates and unloads each listed bundle in order. The common bundle and its flag
 * are shared by all instances, so a later scene skips that step. An unusable address or a failed
 * download ends the routine early, leaving the panel up and `AfterLoadEvent` unraised.
 */
#include "services/LoadABs.h"

#include <cmath>

#include "engine/assets/BundleCache.h"
#include "engine/assets/BundleDownload.h"
#include "engine/assets/BundleName.h"
#include "engine/core/LoadedAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "online/News.h"
#include "online/VornaManager.h"

ENGINE_REGISTER_COMPONENT(LoadABs);

namespace {

struct CommonBundle {
    engine::AssetBundlePtr bundle;
    std::vector<engine::BundleAssetPtr> assets;
};

// Built on first use and shared by every instance, so the bundle outlives the component that
// loaded it.
CommonBundle& common() {
    static CommonBundle c;
    return c;
}

}  // namespace

void LoadABs::DeclareMethods(engine::MethodTable<LoadABs>& t) { t.Add("LoadAB", &LoadABs::LoadAB); }

// The list is empty until `LoadCommon` has succeeded.
const std::vector<engine::BundleAssetPtr>& LoadABs::commonAssets() { return common().assets; }

void LoadABs::ForgetCommonBundleForTests() {
    common() = {};
    loadallshader = true;
}

// Each bundle owns an equal share of the slider: bundle 1 of 4 at 0.5 gives 0.125 + 0.25 = 0.375.
// `count` must not be zero; the loop in `loadScene` only calls this with at least one bundle.
float LoadABs::Progress(int i, int count, float download) {
    return (1.0f / static_cast<float>(count)) * download + static_cast<float>(i) / static_cast<float>(count);
}

// Cuts the fraction off instead of rounding, so 0.375 shows as 37 and 100 appears only at a full
// 1.0.
std::string LoadABs::ProgressText(float p) {
    return "資源加載:" + std::to_string(static_cast<int>(std::trunc(p * 100.0f)));
}

std::string LoadABs::BundleUrl(const std::string& name, const std::string& suffix) {
    return ContentServer::root + ContentServer::kBundleFolder + name + suffix;
}

void LoadABs::OnCreate() { ShowPanel(true); }

// Does nothing without a slider, or when the slider has no parent.
void LoadABs::ShowPanel(bool shown) {
    if (!SS) return;
    if (engine::Transform* panel = SS->transform()->parent()) panel->sceneObject()->SetActive(shown);
}

void LoadABs::LoadAB() {
    // The flush must come before the routine starts, or its downloads could still be served from
    // the old cache.
    if (IsUpdateVersion_) {
        engine::BundleCache::ClearCache();
        ShowPanel(true);
    }
    CorLoadScene = StartRoutine(loadScene());
}

// `ok` refers to a local of `loadScene`, which stays alive because that routine is suspended until
// this one ends.
engine::Routine LoadABs::LoadCommon(bool& ok) {
    std::string url = BundleUrl("common", houzui);
    auto download = engine::BundleDownload::LoadFromCacheOrDownload(url, SmallVersion);
    co_await download;
    if (!download->error().empty()) {
        engine::Log::Error(url + " " + download->error());
        ok = false;
        co_return;
    }
    common().bundle = download->assetBundle();
    common().assets = common().bundle->LoadAllAssets();
    // Cleared only after success, so a failed attempt is repeated by the next `LoadAB`.
    loadallshader = false;
    ok = true;
}

engine::Routine LoadABs::loadScene() {
    co_await engine::EndOfFrame{};
    if (loadallshader) {
        bool ok = false;
        co_await LoadCommon(ok);
        if (!ok) co_return;
    }
    const int count = static_cast<int>(assetsname.size());
    for (int i = 0; i < count; ++i) {
        const std::string& name = assetsname[static_cast<std::size_t>(i)];
        std::string url = BundleUrl(name, houzui);
        // A name that could step out of the bundle folder or change the address is no bundle of this host.
        if (!engine::BundleName::IsValid(name) || (!houzui.empty() && !engine::BundleName::IsValid("x" + houzui))) {
            engine::Log::Error(url + " is not a bundle address");
            co_return;
        }
        auto download = engine::BundleDownload::LoadFromCacheOrDownload(url, SmallVersion);
        if (WaitInfo) InfoShow(i);
        if (SS) {
            // Polls only to move the slider. The slider may be destroyed during the wait, hence
            // the new check after each frame.
            while (!download->isDone()) {
                co_await engine::EndOfFrame{};
                if (!SS) break;
                float p = Progress(i, count, download->progress());
                SS->setValue(p);
                SB.clear();
                SB += ProgressText(p);
                if (CleanWarring) CleanWarring->text = SB;
            }
        }
        // Finishes the wait when there was no slider or it vanished midway; the error and the
        // bundle are read only after this.
        co_await download;
        if (!download->error().empty()) {
            engine::Log::Error(url + " " + download->error());
            co_return;
        }
        engine::Log::Info("Ok");
        engine::AssetBundlePtr bundle = download->assetBundle();
        auto request = bundle->LoadAssetAsync(name, engine::BundleAsset::kTemplate);
        co_await request;
        if (request->asset()) {
            engine::SceneObject* copy = request->asset()->Instantiate(transform());
            if (copy) copy->transform()->setLocalPosition({0, 0, 0});
            GG = copy;
        } else {
            // A missing template is logged but does not stop the chain: the next bundle follows
            // and the event is still raised.
            engine::Log::Error(url + " carries no template named " + name);
        }
        bundle->Unload(false);
    }
    if (SS) {
        SS->setValue(1.0f);
        ShowPanel(false);
    }
    if (AfterLoadEvent.count() > 0) AfterLoadEvent.Invoke();
}

void LoadABs::InfoShow(int number) {
    if (!WaitInfo || !online::VornaManager::isInitialized()) return;
    // The answer may arrive after this component is destroyed, so the callback holds a handle and
    // tests it first.
    engine::Handle<LoadABs> self = this;
    online::News::Load(1, 10, [self, number](std::vector<online::NewsPtr> news, int, int, const std::string& error) {
        if (!self) return;
        if (!error.empty()) {
            engine::Log::Info("Failed: " + error);
            if (self->WaitInfo) self->WaitInfo->text = "未登入";
            return;
        }
        engine::Log::Info("Success: " + std::to_string(news.size()) + " ");
        // With 3 news items, bundle 3 has none of its own and the label keeps its text.
        if (number < static_cast<int>(news.size()) && self->WaitInfo)
            self->WaitInfo->text = news[static_cast<std::size_t>(number)]->message;
    });
}

void LoadABs::OnDestroy() {
    // Stops the routine first, so it cannot go on loading for a component that is going away.
    if (CorLoadScene) StopRoutine(CorLoadScene);
    engine::LoadedAssets::UnloadUnreferenced();
    engine::Log::Info("gc collect");
}
