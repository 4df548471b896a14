#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "engine/sdk/ConfigurationBuilder.h"
#include "engine/sdk/InAppPurchasing.h"
#include "engine/sdk/PurchaseStore.h"
#include "game/GameInfo.h"
#include "services/MeboPurchases.h"
#include "services/PurchaseManager.h"
#include "tests/game/ClawRig.h"
#include "tests/game/FaultyLink.h"
#include "tests/services/PlatformTest.h"

using namespace engine;
using online::VornaManager;

namespace {

constexpr const char* kGold = "com.quorvane.prizeparade.100gold";

// The scene is not built in SetUp, because tests must first log a player in, plant a pending
// purchase or make the store fail. The component opens the store by itself soon after StartScene.
class PurchaseTest : public PlatformTest {
protected:
    /// The play scene's credit keeper and claw, and the store component wired to them.
    void StartScene() {
        rig = std::make_unique<ClawRig>();
        auto* infoObject = SceneObject::Create("GameInfo");
        // Both components are wired while inactive, so they find their references when they wake.
        // The claw rig comes first because GameInfo refers to its claw.
        infoObject->SetActive(false);
        info = infoObject->AddComponent<GameInfo>();
        info->LMC = rig->claw;
        infoObject->SetActive(true);
        status = SceneObject::Create("StoreStatus")->AddComponent<RichTextLabel>();
        auto* go = SceneObject::Create("Store");
        go->SetActive(false);
        store = go->AddComponent<PurchaseManager>();
        store->showtext = status;
        store->GI = info;
        // Counts granted purchases. The counter belongs to the fixture, so it runs on across a
        // Runtime::Reset within a test.
        store->sucss_MyEvent.Add([this] { ++succeeded; });
        go->SetActive(true);
    }
    // The controller is null until the store has answered the initialization, and until then
    // clicks are ignored.
    void WaitForStore() {
        EXPECT_TRUE(RunUntil([&] { return store->controller != nullptr; }, 10));
    }
    /// A purchase, granted and confirmed to the store once the service confirmed the grant.
    void Buy() {
        // Runs the whole path to the end. Tests that look at the state between grant and
        // confirmation click and run their frames themselves instead.
        store->OnPurchaseClicked(kGold);
        Frames(3);
        Settle();
    }
    // Reads the game's own copy of the account and needs a logged-in user. PlayerTicket is checked
    // beside it for what the service has saved.
    int AccountTicket() const { return std::stoi(VornaManager::localUser()->customData->Find("ticket")->ToText()); }

    std::unique_ptr<ClawRig> rig;
    GameInfo* info = nullptr;
    RichTextLabel* status = nullptr;
    PurchaseManager* store = nullptr;
    int succeeded = 0;
    LogCapture log;
};

TEST_F(PurchaseTest, TheStoreOpensAFrameAfterTheSceneAndButtonsWaitForIt) {
    StartScene();
    store->OnPurchaseClicked(kGold);  // before the store is ready: nothing
    EXPECT_EQ(status->text(), "");
    Frames(1);
    EXPECT_EQ(InAppPurchasing::initializations(), 0);
    Frames(1);
    EXPECT_EQ(InAppPurchasing::initializations(), 1) << "registered one frame after the scene starts";
    // Initialization has been requested but not answered, so two separate waits lie between the
    // scene's start and a usable store.
    EXPECT_EQ(store->controller, nullptr);
    WaitForStore();
    EXPECT_EQ(status->text(), "<color=#00FF01FF>The store is Ready</color>");
    ASSERT_NE(store->controller->WithID(kGold), nullptr);
    EXPECT_EQ(store->controller->WithID(kGold)->definition.type, ProductType::Consumable);
    // More frames with the store open must not initialize it a second time.
    Frames(5);
    EXPECT_EQ(InAppPurchasing::initializations(), 1);
    EXPECT_TRUE(PurchaseStore::pending().empty());
}

TEST_F(PurchaseTest, AClosedStoreSaysSoAndIgnoresButtons) {
    // Has to be arranged before StartScene, since the component opens the store without being
    // asked.
    InAppPurchasing::FailInitialization(InitializationFailureReason::PurchasingUnavailable);
    StartScene();
    Frames(3);
    EXPECT_EQ(status->text(), "<color=#ff0000>The store is closed</color>");
    store->OnPurchaseClicked(kGold);
    Frames(3);
    // The click must not replace the message with the one for buying, as there is no store to buy
    // from.
    EXPECT_EQ(status->text(), "<color=#ff0000>The store is closed</color>");
    EXPECT_TRUE(PurchaseStore::pending().empty());
}

TEST_F(PurchaseTest, APurchaseAfterARefusedDropAddsExactly100AndAllowsPlay) {
    Connect();
    CreatePlayer(0);
    Prefs::SetInt("P_Frist", 1);
    StartScene();
    WaitForStore();
    // Switches the key on and drops with 0 tickets. The refusal switches the key off, and the
    // purchase below has to switch it on again.
    rig->claw->setGameKey_P(true);
    rig->claw->downkey();
    Frames(1);
    ASSERT_FALSE(rig->claw->GameKey_P()) << "no credit: the drop was refused";

    store->OnPurchaseClicked(kGold);
    EXPECT_EQ(status->text(), "<color=#fffc00>Buying...</color>");
    Frames(3);
    EXPECT_EQ(status->text(), "<color=#00FF01FF>Successful purchase</color>");
    EXPECT_TRUE(log.Contains("buy!!!"));
    // The credit is usable in the game at once, before the service has answered.
    EXPECT_EQ(Prefs::GetInt("P_PlayTime"), 100);
    EXPECT_TRUE(rig->claw->GameKey_P());
    EXPECT_EQ(succeeded, 1);
    // Granted but still pending: if the game ended here, the store would report the purchase again
    // at the next start.
    EXPECT_EQ(PurchaseStore::pending().size(), 1u) << "not confirmed to the store before the service confirmed it";
    Settle();
    EXPECT_EQ(AccountTicket(), 100);
    EXPECT_TRUE(PurchaseStore::pending().empty()) << "confirmed to the store";
    ASSERT_EQ(PurchaseStore::completed().size(), 1u);
    EXPECT_EQ(PlayerTicket(), 100) << "saved on the service";

    // Proves that the first purchase was closed completely, since the store refuses a product
    // whose earlier purchase is still pending. The account goes from 100 to 200.
    Buy();  // the consumable can be bought again
    EXPECT_EQ(AccountTicket(), 200);
    EXPECT_EQ(PurchaseStore::completed().size(), 2u);
}

TEST_F(PurchaseTest, APurchaseLeftUnconfirmedByTheLastRunIsGrantedAtTheNextStart) {
    // Planted before the store opens, as if the last run had ended between payment and
    // confirmation. Nobody clicks in this test: opening the store is enough to have it reported
    // and granted, 5 + 100 = 105.
    ASSERT_TRUE(PurchaseStore::AddPending({"GPA.earlier-run", kGold}));
    Connect();
    CreatePlayer(5);
    Prefs::SetInt("P_Frist", 1);
    StartScene();
    WaitForStore();
    Frames(3);
    Settle();
    EXPECT_EQ(AccountTicket(), 105);
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(PurchaseStore::pending().empty());
    ASSERT_EQ(PurchaseStore::completed().size(), 1u);
    // The transaction ID shows that the planted purchase was closed, not a new one.
    EXPECT_EQ(PurchaseStore::completed()[0].transactionID, "GPA.earlier-run");
}

TEST_F(PurchaseTest, APurchaseNobodyCanBeCreditedForStaysWithTheStoreUntilAPlayerIsLoggedIn) {
    Connect();  // the service is up, but nobody is logged in
    Prefs::SetInt("P_Frist", 1);
    StartScene();
    WaitForStore();
    // The store accepts the payment, but there is no account to credit. Nothing is granted, and
    // the purchase stays pending instead of being confirmed.
    Buy();
    EXPECT_EQ(succeeded, 0);
    EXPECT_FALSE(rig->claw->GameKey_P());
    EXPECT_NE(status->text(), "<color=#00FF01FF>Successful purchase</color>");
    EXPECT_TRUE(log.Contains("The purchase is kept by the store until an account is logged in"));
    ASSERT_EQ(PurchaseStore::pending().size(), 1u) << "not confirmed: the player's money is not lost";
    Buy();
    EXPECT_EQ(PurchaseStore::pending().size(), 1u) << "a second purchase waits for the first";

    // The next start, with the player logged in.
    Runtime::Reset();
    Connect();
    CreatePlayer(3);
    StartScene();
    WaitForStore();
    Frames(3);
    Settle();
    EXPECT_EQ(AccountTicket(), 103);
    EXPECT_EQ(succeeded, 1);
    EXPECT_TRUE(PurchaseStore::pending().empty());
}

TEST_F(PurchaseTest, APurchaseIsConfirmedToTheStoreOnlyAfterTheServiceConfirmedItsGrantAndIsGrantedOnce) {
    FaultyLink link(service->port());
    // Set before Connect, so that the game's traffic runs through the link and can be held up
    // there.
    root = link.root();
    Connect();
    CreatePlayer(5);
    Prefs::SetInt("P_Frist", 1);
    StartScene();
    WaitForStore();
    // Stalled only now, so that login and scene start get through and the grant is the request
    // that hangs.
    link.Stall("users.php");  // the service stalls on the grant
    store->OnPurchaseClicked(kGold);
    // The condition is never true, so this runs to its limit: long enough for a premature
    // confirmation to show.
    RunUntil([] { return false; }, 300);
    EXPECT_EQ(status->text(), "<color=#00FF01FF>Successful purchase</color>");
    EXPECT_EQ(info->ticket, 105);
    EXPECT_EQ(PurchaseStore::pending().size(), 1u) << "the store waits for the service";
    EXPECT_TRUE(PurchaseStore::completed().empty());

    // The game ends; the stalled grant reaches the service afterwards; the next start gets the purchase again.
    Runtime::Reset();
    link.Release();
    Connect();
    // Logs in to the existing account with the device's own identifier and secret. CreatePlayer
    // would not do here, as the test is about the account that already received the grant.
    ASSERT_TRUE(Wait([&](auto cb) {
                    VornaManager::platform()->Authenticate(Application::deviceUniqueIdentifier(),
                                                           AutoLoginSecret::Get(), cb);
                }).first);
    StartScene();
    WaitForStore();
    Frames(3);
    ASSERT_TRUE(Settle());
    // Counting both the late grant and the repeated one would give 205. The repeat must add
    // nothing, yet still lead to the confirmation that empties the pending list.
    EXPECT_EQ(AccountTicket(), 105) << "granted once";
    EXPECT_TRUE(PurchaseStore::pending().empty());
    ASSERT_EQ(PurchaseStore::completed().size(), 1u);
    EXPECT_EQ(PlayerTicket(), 105);
}

TEST_F(PurchaseTest, ACancelledPurchaseGrantsNothing) {
    Connect();
    CreatePlayer(4);
    Prefs::SetInt("P_Frist", 1);
    StartScene();
    WaitForStore();
    // Applies to the next purchase, so it has to be set before the click.
    InAppPurchasing::FailNextPurchase(PurchaseFailureReason::UserCancelled);
    Buy();
    EXPECT_EQ(status->text(), "<color=#00FF01FF>Failed purchase</color>");
    EXPECT_EQ(AccountTicket(), 4);
    EXPECT_EQ(succeeded, 0);
    // A cancelled purchase leaves no pending entry, so the next start has nothing to report.
    EXPECT_TRUE(PurchaseStore::pending().empty());
    EXPECT_TRUE(PurchaseStore::completed().empty());
}

class MeboPurchasesTest : public PlatformTest {
protected:
    // Runs no frame, so the caller still sees the component before the store has opened.
    IAPCustom::MeboPurchases* Make() {
        return SceneObject::Create("MeboPurchases")->AddComponent<IAPCustom::MeboPurchases>();
    }
    LogCapture log;
};

TEST_F(MeboPurchasesTest, BuyAndRestoreBeforeInitialisationOnlyLog) {
    auto* m = Make();
    // Called before a frame has run: both calls must end in a log line, without a store to talk
    // to.
    m->BuyConsumable();
    m->RestorePurchases();
    EXPECT_TRUE(log.Contains("BuyProductID FAIL. Not initialized."));
    EXPECT_TRUE(log.Contains("RestorePurchases FAIL. Not initialized."));
    Frames(3);
    EXPECT_TRUE(log.Contains("OnInitialized: PASS"));
    EXPECT_TRUE(IAPCustom::MeboPurchases::IsInitialized());
}

TEST_F(MeboPurchasesTest, PurchasesAreLoggedAndCompletedWithoutGrantingAnything) {
    auto* m = Make();
    Frames(3);
    m->BuyConsumable();
    EXPECT_TRUE(log.Contains("Purchasing product asychronously: 'buycoins0'"));
    Frames(3);
    EXPECT_TRUE(log.Contains("ProcessPurchase: PASS. Product: 'buycoins0'"));
    // No frame runs before the check, because an unregistered product is turned down within the
    // call and never reaches the store.
    m->BuySubscription();  // never registered
    EXPECT_TRUE(log.Contains(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"));
    InAppPurchasing::FailNextPurchase(PurchaseFailureReason::PaymentDeclined);
    m->BuyWeapon();
    Frames(3);
    EXPECT_TRUE(log.Contains("OnPurchaseFailed: FAIL. Product: 'weapon', PurchaseFailureReason: PaymentDeclined"));
    // The listener answers Complete, so the store closes the purchase at once and no credit is
    // written.
    EXPECT_TRUE(PurchaseStore::pending().empty());
    EXPECT_EQ(Prefs::GetInt("P_PlayTime"), 0);
}

TEST_F(MeboPurchasesTest, ProductsReportedByTheStoreArePassedOrFailedByName) {
    // The store reports only registered products; the listener still sorts what it is handed.
    auto* m = Make();
    // The listener is called directly, without the store. It knows "subscription" by name but not
    // "gems", and answers Complete for both, so an unknown product would not be reported again and
    // again.
    for (const char* id : {"subscription", "gems"}) {
        SCOPED_TRACE(id);
        auto product = std::make_shared<Product>();
        product->definition.id = id;
        EXPECT_EQ(m->ProcessPurchase({product}), PurchaseProcessingResult::Complete);
    }
    EXPECT_TRUE(log.Contains("ProcessPurchase: PASS. Product: 'subscription'"));
    EXPECT_TRUE(log.Contains("ProcessPurchase: FAIL. Unrecognized product: 'gems'"));
}

TEST_F(MeboPurchasesTest, ALaterInstanceUsesTheStoreOfTheFirstAndRestoresOnlyOnApplePlatforms) {
    auto* first = Make();
    Frames(3);
    // The opened store is shared and outlives the instance that opened it, so the later one can
    // buy without a second initialization.
    Object::DestroyImmediate(first->sceneObject());
    auto* later = Make();
    Frames(3);
    EXPECT_EQ(InAppPurchasing::initializations(), 1);
    later->BuyNonConsumable();
    Frames(3);
    EXPECT_TRUE(log.Contains("ProcessPurchase: PASS. Product: 'removeads'"));

    later->RestorePurchases();
    EXPECT_TRUE(log.Contains("RestorePurchases FAIL. Not supported on this platform. Current = LinuxPlayer"));
    Application::SetPlatform(RuntimePlatform::IPhonePlayer);
    // The purchase above logged the same PASS line. Clearing the log makes the count of 1 below
    // stand for the restore alone.
    log.Clear();
    later->RestorePurchases();
    EXPECT_TRUE(log.Contains("RestorePurchases started ..."));
    Frames(3);
    EXPECT_TRUE(log.Contains(
        "RestorePurchases continuing: True. If no further messages, no purchases available to restore."));
    EXPECT_EQ(log.Count("ProcessPurchase: PASS. Product: 'removeads'"), 1) << "the owned product, reported again";
}

}  // namespace

namespace {

/// A listener that records what the store says and answers as told.
struct RecordingListener final : IStoreListener {
    std::shared_ptr<StoreController> controller;
    std::vector<std::string> heard;
    // Complete closes the purchase as soon as the listener returns; Pending leaves it with the
    // store until ConfirmPendingPurchase is called.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    // Kept because a later confirmation has to name the product it is for.
    ProductPtr lastPurchase;

    void OnInitialized(std::shared_ptr<StoreController> c, std::shared_ptr<StoreExtensions>) override {
        controller = std::move(c);
    }
    void OnInitializeFailed(InitializationFailureReason reason) override {
        heard.push_back(std::string("init failed ") + ToString(reason));
    }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) override {
        heard.push_back("bought " + e.purchasedProduct->definition.id);
        lastPurchase = e.purchasedProduct;
        return answer;
    }
    void OnPurchaseFailed(ProductPtr product, PurchaseFailureReason reason) override {
        heard.push_back("failed " + product->definition.id + " " + ToString(reason));
    }
};

class PurchasingStandInTest : public PlatformTest {
protected:
    // Registers one consumable and one non-consumable product; "gems" is left out, so that tests
    // can ask for something unknown. The listener is passed by reference and has to live as long
    // as the store may call it.
    void Open(RecordingListener& listener) {
        ConfigurationBuilder builder;
        builder.AddProduct("coins", ProductType::Consumable).AddProduct("noads", ProductType::NonConsumable);
        InAppPurchasing::Initialize(listener, builder);
        Frames(1);
        ASSERT_NE(listener.controller, nullptr);
    }
};

TEST_F(PurchasingStandInTest, PurchasesTheStoreCannotMakeFailWithTheirReason) {
    InAppPurchasing::SetAvailable("coins", false);
    RecordingListener l;
    Open(l);
    // Three requests in one frame: unknown, unavailable and valid. None is answered inside its
    // call, and the answers then come in the order of the requests.
    l.controller->InitiatePurchase("gems");
    l.controller->InitiatePurchase("coins");
    l.controller->InitiatePurchase("noads");
    EXPECT_TRUE(l.heard.empty()) << "answers come later";
    Frames(1);
    // The non-consumable is owned by now, so buying it again fails as a duplicate.
    l.controller->InitiatePurchase("noads");
    Frames(1);
    EXPECT_EQ(l.heard, (std::vector<std::string>{"failed gems ProductUnavailable", "failed coins ProductUnavailable",
                                                 "bought noads", "failed noads DuplicateTransaction"}));
    EXPECT_EQ(PurchaseStore::owned(), std::vector<std::string>{"noads"});
}

TEST_F(PurchasingStandInTest, APendingAnswerKeepsThePurchaseUntilItIsConfirmed) {
    RecordingListener l;
    l.answer = PurchaseProcessingResult::Pending;
    Open(l);
    l.controller->InitiatePurchase("coins");
    Frames(1);
    ASSERT_EQ(PurchaseStore::pending().size(), 1u);
    // The first purchase is unconfirmed, so a second one of the same product is refused instead of
    // queued.
    l.controller->InitiatePurchase("coins");
    Frames(1);
    EXPECT_EQ(l.heard.back(), "failed coins ExistingPurchasePending");

    Runtime::Reset();  // a restart reports it again
    RecordingListener again;
    again.answer = PurchaseProcessingResult::Pending;
    Open(again);
    Frames(1);
    ASSERT_EQ(again.heard, std::vector<std::string>{"bought coins"});
    // The product handed back is the one from the repeated report, so a purchase can be confirmed
    // in a later run than the one that made it.
    again.controller->ConfirmPendingPurchase(again.lastPurchase);
    EXPECT_TRUE(PurchaseStore::pending().empty());
    EXPECT_EQ(PurchaseStore::completed().size(), 1u);
}

TEST_F(PurchasingStandInTest, ADestroyedSceneListenerHearsNothingAndItsPurchaseStays) {
    auto* store = SceneObject::Create("Store")->AddComponent<PurchaseManager>();
    Frames(2);
    ASSERT_TRUE(RunUntil([&] { return store->controller != nullptr; }, 10));
    // Holds the controller apart from the component, so that it can still be used around the
    // component's destruction.
    auto controller = store->controller;
    controller->InitiatePurchase(kGold);
    // Destroyed between the request and its answer. The purchase is still recorded, and with no
    // listener to confirm it, it stays pending for a later start.
    Object::DestroyImmediate(store->sceneObject());
    Frames(3);
    EXPECT_EQ(PurchaseStore::pending().size(), 1u);
    EXPECT_TRUE(PurchaseStore::completed().empty());
}

}  // namespace
