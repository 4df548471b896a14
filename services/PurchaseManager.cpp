/*
 * Carries a purchase from the buy button to the store's confirmation through callbacks and
 * routines. OnFirstFrame starts SetUpStore, which registers this object as the listener;
 * OnInitialized then delivers the controller that OnPurchaseClicked needs. ProcessPurchase answers
 * Pending on each path and chooses by login state: Credit at once, GrantAfterLogin while the login
 * is under way, or just a message. Credit alone confirms a purchase, once CreditSync no longer
 * lists its change as pending.
 */
#include "services/PurchaseManager.h"

#include "engine/core/Log.h"
#include "engine/sdk/ConfigurationBuilder.h"
#include "engine/sdk/InAppPurchasing.h"
#include "game/CreditSync.h"
#include "game/KwoClawEngine.h"
#include "game/MeboPlayGameScript.h"
#include "online/VornaManager.h"

using namespace engine;
using online::VornaManager;

ENGINE_REGISTER_COMPONENT(PurchaseManager);

namespace {

bool LoggedIn() {
    // The user is asked for only after the manager reports itself initialised, and a null user
    // counts as not logged in.
    if (!VornaManager::isInitialized()) return false;
    auto user = VornaManager::localUser();
    return user && user->authenticated();
}

/// The automatic login is still under way and may yet log the player in.
bool LoginUnderWay() {
    return VornaManager::isInitialized() && MeboPlayGameScript::loginState() == OnlineLogin::Pending;
}

}  // namespace

// The controller and the set-up routine are left out, so a copy starts without a store and
// OnFirstFrame runs its own set-up.
PurchaseManager::PurchaseManager(const PurchaseManager& source)
    : Behaviour(source), IStoreListener(source), showtext(source.showtext), GI(source.GI),
      sucss_MyEvent(source.sucss_MyEvent) {}

void PurchaseManager::DeclareMethods(MethodTable<PurchaseManager>& methods) {
    methods.Add("OnPurchaseClicked", &PurchaseManager::OnPurchaseClicked);
}

void PurchaseManager::Show(const char* text) {
    if (showtext) showtext->SetText(text);
}

void PurchaseManager::OnFirstFrame() {
    // A handle that is already set means set-up was started, so the listener is not registered a
    // second time.
    if (!Cor_Buy) Cor_Buy = StartRoutine(SetUpStore());
}

Routine PurchaseManager::SetUpStore() {
    co_await NextFrame{};
    ConfigurationBuilder builder;
    builder.AddProduct(ProductId, ProductType::Consumable);
    InAppPurchasing::Initialize(*this, builder);
}

void PurchaseManager::StopSetUp() {
    if (Cor_Buy) StopRoutine(Cor_Buy);
}

void PurchaseManager::OnDisable() { StopSetUp(); }
void PurchaseManager::OnDestroy() { StopSetUp(); }

void PurchaseManager::OnInitialized(std::shared_ptr<StoreController> c, std::shared_ptr<StoreExtensions>) {
    controller = std::move(c);
    Show("<color=#00FF01FF>The store is Ready</color>");
}

void PurchaseManager::OnInitializeFailed(InitializationFailureReason) {
    Show("<color=#ff0000>The store is closed</color>");
}

void PurchaseManager::OnPurchaseClicked(std::string productId) {
    // Until OnInitialized has stored a controller, a click does nothing and the status text stays
    // as it was.
    if (!controller) return;
    controller->InitiatePurchase(productId);
    Show("<color=#fffc00>Buying...</color>");
}

PurchaseProcessingResult PurchaseManager::ProcessPurchase(const PurchaseEventArgs& e) {
    // Never "complete" at once: the store is told only once the service confirmed the grant.
    if (!GI) {
        Log::Error("PurchaseManager has no GameInfo to credit; the purchase stays with the store");
        return PurchaseProcessingResult::Pending;
    }
    if (LoggedIn()) {
        StartRoutine(Credit(e.purchasedProduct));
    } else if (LoginUnderWay()) {
        StartRoutine(GrantAfterLogin(e.purchasedProduct));
    } else {
        KeptByTheStore();
    }
    return PurchaseProcessingResult::Pending;
}

void PurchaseManager::KeptByTheStore() {
    Log::Warning("The purchase is kept by the store until an account is logged in");
    Show("<color=#fffc00>The purchase will be credited once you are logged in</color>");
}

Routine PurchaseManager::GrantAfterLogin(ProductPtr product) {
    co_await Until{[] { return !LoginUnderWay(); }};
    // The wait also ends when the login fails, and GI may have gone in the meantime, so both are
    // tested again before anything is granted.
    if (!LoggedIn() || !GI) {
        KeptByTheStore();
        co_return;
    }
    co_await Credit(product);
}

Routine PurchaseManager::Credit(ProductPtr product) {
    // The purchase's transaction names the grant, so a purchase the store delivers again (its confirmation was
    // lost) is granted once.
    std::string id = CreditChange::IdFor("purchase", product ? product->transactionID : "");
    Grant(id);
    // Right after Grant the change must be listed as pending. If it is not, nothing was recorded
    // to wait for; without this exit the wait below would end at once and the store would be told
    // of a grant that was never confirmed.
    if (!CreditSync::Get().IsPending(id)) {
        KeptByTheStore();
        co_return;
    }
    Until confirmed{[id] { return !CreditSync::Get().IsPending(id); }};
    co_await confirmed;
    if (controller) controller->ConfirmPendingPurchase(product);
    Log::Info("The purchase is confirmed to the store");
}

// GI is used unchecked here: ProcessPurchase and GrantAfterLogin test it before they hand over to
// Credit, and a new caller must do the same.
void PurchaseManager::Grant(const std::string& changeId) {
    Show("<color=#00FF01FF>Successful purchase</color>");
    Log::Info("buy!!!");
    GI->PruWeb(changeId);
    if (auto* claw = Object::FindFirst<KwoClawEngine>()) claw->setGameKey_P(true);
    sucss_MyEvent.Invoke();
}

void PurchaseManager::OnPurchaseFailed(ProductPtr, PurchaseFailureReason) {
    Show("<color=#00FF01FF>Failed purchase</color>");
}
