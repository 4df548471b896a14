#include "services/GoogleAdsMust.h"

#include "engine/core/FrameHooks.h"
#include "engine/core/SceneObject.h"
#include "engine/sdk/MobileAds.h"
#include "services/GoogleBanner.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(GoogleAdsMust);

Handle<GoogleAdsMust>& GoogleAdsMust::instance() {
    static Handle<GoogleAdsMust> current;
    static const bool resetHook = (FrameHooks::Add(FrameHooks::Point::Reset, [] { current = nullptr; }), true);
    (void)resetHook;
    return current;
}

void GoogleAdsMust::OnCreate() {
    auto& current = instance();
    if (!current)
        current = this;
    else if (current.get() != this)
        Object::Destroy(sceneObject());
}

void GoogleAdsMust::OnFirstFrame() {
    if (instance().get() != this) return;  // a duplicate on its way out shows nothing
    MobileAds::Initialize(GoogleBanner::adAppId);
    bannerView = BannerView::Create(GoogleBanner::adUnitId, AdSize::Banner(), AdPosition::Top);
    bannerView->LoadAd(AdRequest{});
    bannerView->Show();
}

// A banner view lives outside the scene: left alone it would stay on screen under the next scene's banner.
void GoogleAdsMust::OnDestroy() {
    if (bannerView) bannerView->Destroy();
}
