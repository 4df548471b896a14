#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "engine/sdk/AdTypes.h"
#include "engine/sdk/SdkEvent.h"

namespace engine {

/// A banner of the mobile ads stand-in. Its events are raised on the ads SDK's own thread, later than the call
/// that caused them, never after Destroy. Held by std::shared_ptr: the SDK's thread keeps it alive while it
/// raises an event.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);

    SdkEvent<> OnAdLoaded;
    /// Carries the network's error message.
    SdkEvent<const std::string&> OnAdFailedToLoad;
    /// The player opened the ad.
    SdkEvent<> OnAdOpening;
    SdkEvent<> OnAdClosed;
    SdkEvent<> OnAdLeavingApplication;

    /// Asks the network for an ad; OnAdLoaded or OnAdFailedToLoad follows.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    /// Removes the banner for good: it shows nothing and raises no more events.
    void Destroy();

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool isLoaded() const;
    /// Shown, not destroyed and holding an ad.
    bool isVisible() const;
    bool isDestroyed() const;

    /// Test control: the player taps the shown ad (opening, then, when `leavesApplication`, leaving the
    /// application for the ad's page). Ignored unless the banner is visible.
    void Click(bool leavesApplication = true);
    /// Test control: the player comes back from the ad's page.
    void Return();

private:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    /// Raises `raise` on the SDK's thread unless the banner has been destroyed by then.
    template <class F>
    void OnSdkThread(F raise);

    const std::string adUnitId_;
    const AdSize size_;
    const AdPosition position_;
    mutable std::mutex mutex_;
    bool loaded_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
