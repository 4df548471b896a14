/*
 * Shows a banner at the bottom of the screen and pays a credit reward when the player opens it.
 * The ad events do not touch the component directly: they push work into a mutex-guarded queue,
 * which OnFrame empties, so the handlers run in the component's own frame update. Opening the ad
 * leads through RaiseTicket to CreditSync, and the label reports the outcome.
 */
#include "services/GoogleBanner.h"


#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/sdk/MobileAds.h"
#include "game/CreditSync.h"
#include "online/VornaManager.h"

using namespace engine;
using online::VornaManager;

ENGINE_REGISTER_COMPONENT(GoogleBanner);

// A copy takes over the label alone; it requests its own banner in OnFirstFrame.
GoogleBanner::GoogleBanner(const GoogleBanner& source) : Behaviour(source), AdText(source.AdText) {}

void GoogleBanner::WorkQueue::Push(std::function<void(GoogleBanner&)> item) {
    std::lock_guard lock(mutex);
    work.push_back(std::move(item));
}

void GoogleBanner::OnFirstFrame() {
    MobileAds::Initialize(adAppId);
    RequestBanner();
    bannerView->Show();
}

void GoogleBanner::RequestBanner() {
    bannerView = BannerView::Create(adUnitId, AdSize::Banner(), AdPosition::Bottom);
    // The event callbacks hold the queue weakly, so an event that arrives after the queue is gone
    // is dropped. Queued items receive the component as an argument when they run and store no
    // pointer to it.
    std::weak_ptr<WorkQueue> queue = queue_;
    auto post = [queue](std::function<void(GoogleBanner&)> item) {
        if (auto q = queue.lock()) q->Push(std::move(item));
    };
    bannerView->OnAdLoaded += [post] { post([](GoogleBanner& b) { b.HandleOnAdLoaded(); }); };
    bannerView->OnAdFailedToLoad += [post](const std::string& message) {
        post([message](GoogleBanner& b) { b.HandleOnAdFailedToLoad(message); });
    };
    bannerView->OnAdOpening += [post] { post([](GoogleBanner& b) { b.HandleOnAdOpened(); }); };
    bannerView->OnAdClosed += [post] { post([](GoogleBanner& b) { b.HandleOnAdClosed(); }); };
    bannerView->OnAdLeavingApplication += [post] {
        post([](GoogleBanner& b) { b.HandleOnAdLeavingApplication(); });
    };
    // Loading starts after the handlers are attached, so that an early result is not missed.
    bannerView->LoadAd(AdRequest{});
}

void GoogleBanner::OnFrame() {
    std::unique_lock lock(queue_->mutex);
    if (queue_->work.empty()) return;  // the usual frame: nothing to hand over, and nothing made for it
    std::deque<std::function<void(GoogleBanner&)>> due;
    // The swap empties the shared queue in one short step. The lock is released before the items
    // run, so an event can be pushed meanwhile without blocking; it waits for the next frame.
    due.swap(queue_->work);
    lock.unlock();
    for (auto& item : due) {
        item(*this);
        // An item may destroy this component; the remaining items must then not run on it.
        if (!alive()) return;
    }
}

void GoogleBanner::OnDestroy() {
    if (bannerView) bannerView->Destroy();
}

void GoogleBanner::Label(const std::string& text) {
    if (AdText) AdText->text = text;
}

void GoogleBanner::HandleOnAdLoaded() { Label("Click on the ad to get 3 tickets"); }

void GoogleBanner::HandleOnAdFailedToLoad(const std::string& message) { Label("Good Luck: " + message); }

void GoogleBanner::HandleOnAdOpened() {
    if (!VornaManager::isInitialized()) return;
    std::optional<int> raised = RaiseTicket();
    if (!raised) {
        // Thanking the player for credits that were not given would report a failure as success.
        Log::Warning("The ad reward was not paid: the account holds no credit balance");
        return;
    }
    Label("Thanks!You got 3 tickets!");
    if (*raised >= 0) Prefs::SetInt("P_PlayTime", *raised);
    // The banner is taken down only after a paid reward; the early returns above leave it showing.
    if (bannerView) bannerView->Destroy();
}

void GoogleBanner::HandleOnAdClosed() { Label("HandleAdClosed event received"); }

void GoogleBanner::HandleOnAdLeavingApplication() { Label("HandleAdLeavingApplication event received"); }

// Returns 0 both when the service is not initialized and when no reward was paid.
int GoogleBanner::VornaGet() { return VornaManager::isInitialized() ? RaiseTicket().value_or(0) : 0; }

// An empty result means nothing was paid: no signed-in user, no known balance, or an Add that
// returned empty. Otherwise it is the balance read again after the grant.
std::optional<int> GoogleBanner::RaiseTicket() {
    auto user = VornaManager::localUser();
    auto& credits = CreditSync::Get();
    if (!user || !user->authenticated() || !credits.Expected()) return std::nullopt;
    // Journaled and sent at once: a ping or login before the next charged drop would otherwise replace the raised
    // balance with the service's copy and the reward would be lost.
    if (credits.Add(CreditChange::Kind::Grant, Reward).empty()) return std::nullopt;
    return credits.Expected();
}
