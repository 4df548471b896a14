/*
 * Plays a banner ad whose calls set flags under a mutex and whose events are raised from
 * background jobs. Loading and showing are independent flags, so they may come in either order.
 * Destroying is final, and a job checks for it when it runs.
 */
#include "engine/sdk/BannerView.h"

#include "engine/core/Dispatcher.h"
#include "engine/sdk/MobileAds.h"

namespace engine {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
    // The constructor is private, so make_shared cannot reach it. OnSdkThread needs the shared
    // ownership for shared_from_this.
    std::shared_ptr<BannerView> banner(new BannerView(std::move(adUnitId), size, position));
    MobileAds::Track(banner);
    return banner;
}

template <class F>
void BannerView::OnSdkThread(F raise) {
    // isDestroyed releases the mutex before `raise` runs, so a handler can call the banner's own
    // methods without deadlock.
    BackgroundWorkers::Run([self = shared_from_this(), raise] {
        if (!self->isDestroyed()) raise(*self);
    });
}

void BannerView::LoadAd(const AdRequest&) {
    // The outcome is settled at the call, not when the job runs; a set no-fill message wins over
    // the missing initialization.
    std::optional<std::string> failure = MobileAds::noFill();
    if (!failure && !MobileAds::isInitialized()) failure = "The Mobile Ads SDK is not initialized";
    {
        std::lock_guard lock(mutex_);
        if (destroyed_) return;
    }
    OnSdkThread([failure](BannerView& banner) {
        if (failure) return banner.OnAdFailedToLoad.Invoke(*failure);
        {
            // Set before OnAdLoaded and unlocked again, so a handler already sees the ad as loaded
            // and can call Show.
            std::lock_guard lock(banner.mutex_);
            banner.loaded_ = true;
        }
        MobileAds::Record("loaded", banner.adUnitId_);
        banner.OnAdLoaded.Invoke();
    });
}

void BannerView::Show() {
    std::lock_guard lock(mutex_);
    shown_ = !destroyed_;
}

void BannerView::Hide() {
    std::lock_guard lock(mutex_);
    shown_ = false;
}

void BannerView::Destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    shown_ = false;
}

bool BannerView::isLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

bool BannerView::isVisible() const {
    std::lock_guard lock(mutex_);
    return shown_ && loaded_ && !destroyed_;
}

bool BannerView::isDestroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
}

void BannerView::Click(bool leavesApplication) {
    // Checked only at the call: hiding the banner afterwards does not stop the events.
    if (!isVisible()) return;
    OnSdkThread([leavesApplication](BannerView& banner) {
        MobileAds::Record("opened", banner.adUnitId_);
        banner.OnAdOpening.Invoke();
        if (leavesApplication) banner.OnAdLeavingApplication.Invoke();
    });
}

void BannerView::Return() {
    OnSdkThread([](BannerView& banner) { banner.OnAdClosed.Invoke(); });
}

}  // namespace engine
