#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/sdk/BannerView.h"
#include "engine/ui/Text.h"

/// A banner ad at the bottom of the screen that pays the ad reward: when the player opens the ad while the
/// online client is initialised, the account's credit balance "ticket" rises by 3 (journaled and saved), the
/// preferences mirror "P_PlayTime" takes the new value, a label thanks the player and the banner goes, so a
/// component pays at most once.
///
/// The ads SDK raises banner events on a thread of its own: the connections only queue the matching handler,
/// and the queue is drained on the main thread each frame, oldest first.
class GoogleBanner : public engine::Behaviour {
    ENGINE_COMPONENT(GoogleBanner, engine::Behaviour)
public:
    GoogleBanner() = default;
    GoogleBanner(const GoogleBanner& source);

    static constexpr int Reward = 3;
    static inline std::string adAppId = "pp-ads-app-7f3a91";
    static inline std::string adUnitId = "pp-ads-banner-2c58e0";

    std::shared_ptr<engine::BannerView> bannerView;
    /// May be null: the label steps are then skipped.
    engine::Handle<engine::Text> AdText;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

    /// Makes the bottom banner, connects its events and loads an ad.
    void RequestBanner();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    /// Raises the logged-in account's "ticket" by 3 and returns the new value; 0 without change when the client
    /// is not initialised, nobody is logged in or the account holds no whole-number "ticket".
    int VornaGet();

private:
    /// Shared with the SDK's thread, which may still push after this component is gone.
    struct WorkQueue {
        std::mutex mutex;
        std::deque<std::function<void(GoogleBanner&)>> work;
        void Push(std::function<void(GoogleBanner&)> item);
    };
    std::optional<int> RaiseTicket();
    void Label(const std::string& text);

    std::shared_ptr<WorkQueue> queue_ = std::make_shared<WorkQueue>();
};
