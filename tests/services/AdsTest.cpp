/*
 * Checks the two banner components against the ads SDK: loading, the ticket reward for opening an
 * ad, and teardown with the component or its scene. The SDK raises its events on a thread of its
 * own and they are queued for the main thread, so a test acts on the view, joins that thread and
 * then runs a frame before it reads a label or a balance. Reward tests connect and create a player
 * first, because the balance is the account's "ticket" entry, mirrored in the P_PlayTime pref.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Dispatcher.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/MobileAds.h"
#include "services/GoogleAdsMust.h"
#include "services/GoogleBanner.h"
#include "tests/services/PlatformTest.h"

using namespace engine;
using online::VornaManager;

namespace {

class AdsTest : public PlatformTest {
protected:
    // The object stays inactive until AdText is set, so the component does not start without its
    // label.
    GoogleBanner* MakeBanner() {
        label = SceneObject::Create("AdText")->AddComponent<Text>();
        auto* go = SceneObject::Create("Banner");
        go->SetActive(false);
        auto* b = go->AddComponent<GoogleBanner>();
        b->AdText = label;
        go->SetActive(true);
        return b;
    }
    /// Lets the ads SDK's thread raise what it has to, then a frame drains it on the main thread.
    static void Deliver() {
        // The join comes first: a frame run before it could find the queue still empty and leave
        // the event for later.
        BackgroundWorkers::JoinAll();
        Frames(1);
    }
    /// A banner that has loaded its ad.
    GoogleBanner* LoadedBanner() {
        auto* b = MakeBanner();
        // This frame makes the component create its view; only then is there a load for Deliver()
        // to bring in.
        Frames(1);
        Deliver();
        EXPECT_TRUE(b->bannerView && b->bannerView->isVisible());
        return b;
    }
    // Needs a local user whose data holds a numeric "ticket"; a test without a balance asks
    // Contains() instead.
    int AccountTicket() const { return std::stoi(VornaManager::localUser()->customData->Find("ticket")->ToText()); }

    Text* label = nullptr;
    LogCapture log;
};

TEST_F(AdsTest, TheBannerLoadsAtTheBottomAndInvitesATap) {
    auto* b = MakeBanner();
    Frames(1);
    ASSERT_NE(b->bannerView, nullptr);
    EXPECT_EQ(MobileAds::appId(), GoogleBanner::adAppId);
    EXPECT_EQ(b->bannerView->adUnitId(), GoogleBanner::adUnitId);
    EXPECT_EQ(b->bannerView->position(), AdPosition::Bottom);
    EXPECT_EQ(b->bannerView->size(), AdSize::Banner());
    EXPECT_EQ(label->text, "") << "the event arrives later, through the queue";
    Deliver();
    EXPECT_EQ(label->text, "Click on the ad to get 3 tickets");
    EXPECT_TRUE(b->bannerView->isVisible());
    EXPECT_EQ(MobileAds::record(), std::vector<std::string>{"loaded " + GoogleBanner::adUnitId});
}

TEST_F(AdsTest, NoAdDeliveredLeavesAnEmptyBannerAndNothingRetries) {
    MobileAds::SetNoFill("No fill");
    auto* b = MakeBanner();
    Frames(1);
    Deliver();
    // Ten more frames give a retry the time to show up as a second banner.
    Frames(10);
    EXPECT_EQ(label->text, "Good Luck: No fill");
    EXPECT_FALSE(b->bannerView->isDestroyed());
    EXPECT_FALSE(b->bannerView->isLoaded());
    EXPECT_EQ(MobileAds::banners().size(), 1u);
}

TEST_F(AdsTest, OpeningTheAdPaysThreeCreditsOnceAndSavesThem) {
    Connect();
    CreatePlayer(7);
    auto* b = LoadedBanner();
    // A plain Click() raises the opening and then the leaving event, so 7 + 3 = 10 is paid and the
    // leaving label replaces the thanks.
    b->bannerView->Click();
    Deliver();
    EXPECT_EQ(Prefs::GetInt("P_PlayTime"), 10);
    EXPECT_EQ(label->text, "HandleAdLeavingApplication event received") << "the events ran in arrival order";
    EXPECT_TRUE(b->bannerView->isDestroyed());

    b->bannerView->Click();  // gone: it pays no more
    Deliver();
    Settle();
    EXPECT_EQ(AccountTicket(), 10);
    EXPECT_EQ(PlayerTicket(), 10) << "the reward survives a login";
}

TEST_F(AdsTest, TheThanksLabelShowsWhenThePlayerStaysInTheApp) {
    Connect();
    CreatePlayer(0);
    auto* b = LoadedBanner();
    std::thread::id raisedOn;
    // The handler writes raisedOn on the SDK's thread; Deliver() joins that thread before the test
    // reads it.
    b->bannerView->OnAdOpening += [&raisedOn] { raisedOn = std::this_thread::get_id(); };
    // With false the player stays in the app, so no leaving event overwrites the thanks.
    b->bannerView->Click(false);
    Deliver();
    EXPECT_NE(raisedOn, std::this_thread::get_id()) << "the SDK raises its events on a thread of its own";
    EXPECT_EQ(label->text, "Thanks!You got 3 tickets!");
    Settle();
    EXPECT_EQ(AccountTicket(), 3);
    b->bannerView->Return();
    Deliver();
    EXPECT_EQ(label->text, "Thanks!You got 3 tickets!") << "a destroyed banner raises nothing";
}

TEST_F(AdsTest, OpeningWhileTheClientIsNotInitialisedDoesNothing) {
    MakeManager("not-the-secret");
    // Starting from 4, a payment would show as 7 and a wipe as 0.
    Prefs::SetInt("P_PlayTime", 4);
    auto* b = LoadedBanner();
    b->bannerView->Click();
    BackgroundWorkers::JoinAll();
    // Both events are queued; the opening does nothing, the leaving event still sets its label.
    Frames(1);
    EXPECT_EQ(Prefs::GetInt("P_PlayTime"), 4);
    EXPECT_FALSE(b->bannerView->isDestroyed());
    EXPECT_EQ(b->VornaGet(), 0);
}

TEST_F(AdsTest, AnAccountWithoutABalanceIsNeitherThankedNorPaidAndKeepsItsBanner) {
    Connect();
    CreatePlayer(std::nullopt);
    Prefs::SetInt("P_PlayTime", 6);
    auto* b = LoadedBanner();
    b->bannerView->Click();
    Deliver();
    EXPECT_TRUE(log.Contains("The ad reward was not paid: the account holds no credit balance"));
    EXPECT_EQ(Prefs::GetInt("P_PlayTime"), 6) << "the mirror is not wiped";
    EXPECT_FALSE(VornaManager::localUser()->customData->Contains("ticket"));
    EXPECT_FALSE(b->bannerView->isDestroyed());
}

TEST_F(AdsTest, EventsForABannerWhoseComponentIsGoneAreDropped) {
    Connect();
    CreatePlayer(1);
    auto* b = LoadedBanner();
    // Keeps the view itself, since b dangles once its object is destroyed.
    auto view = b->bannerView;
    view->Click();
    // Destroyed after the click but before the frame that drains the queue; a reward paid all the
    // same would make the balance 4.
    Object::DestroyImmediate(b->sceneObject());
    Deliver();
    EXPECT_TRUE(view->isDestroyed());
    EXPECT_EQ(AccountTicket(), 1);
}

TEST_F(AdsTest, OneTopBannerPerSceneAndTheNextSceneTakesOver) {
    SceneManager::Register(60, "AdsScene", [] { SceneObject::Create("Ads")->AddComponent<GoogleAdsMust>(); });
    SceneManager::LoadSceneNow(60);
    auto* first = GoogleAdsMust::instance().get();
    // A handle, because the duplicate is destroyed within the next frame and a raw pointer could
    // not tell.
    Handle<GoogleAdsMust> duplicate = SceneObject::Create("Ads2")->AddComponent<GoogleAdsMust>();
    EXPECT_EQ(GoogleAdsMust::instance().get(), first);
    Frames(1);
    EXPECT_FALSE(IsAlive(duplicate));
    ASSERT_EQ(MobileAds::banners().size(), 1u);
    EXPECT_EQ(MobileAds::banners()[0]->position(), AdPosition::Top);
    Deliver();
    EXPECT_TRUE(first->bannerView->isVisible());

    SceneManager::LoadScene(60);
    Frames(2);
    auto* next = GoogleAdsMust::instance().get();
    ASSERT_NE(next, nullptr);
    // Compares addresses only; first went with its scene and must not be dereferenced here.
    EXPECT_NE(next, first);
    EXPECT_EQ(MobileAds::banners().size(), 1u) << "the first scene's banner went with its object";
}

}  // namespace
