/*
 * Connects the buy and restore buttons to the in-app store, whose connection is kept in statics
 * and so survives scene changes. `OnFirstFrame` makes the component the listener's current target
 * and asks for initialisation if there is no controller yet. The answer comes back through
 * `Forwarder` to `OnInitialized`, which stores the controller and the extensions; until then
 * purchases and restores are refused with a log line. Purchase results take the same way back to
 * `ProcessPurchase` or `OnPurchaseFailed`.
 */
#include "services/MeboPurchases.h"

#include "engine/core/Application.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/sdk/ConfigurationBuilder.h"
#include "engine/sdk/InAppPurchasing.h"

using namespace engine;

namespace IAPCustom {

ENGINE_REGISTER_COMPONENT(MeboPurchases);

namespace {

/// The store outlives the scenes: it talks to this one listener, which hands each answer to the latest live
/// MeboPurchases. With none alive a purchase stays with the store.
struct Forwarder final : IStoreListener {
    // Tested before each use, because the store may answer while no component is alive.
    Handle<MeboPurchases> current;
    void OnInitialized(std::shared_ptr<StoreController> c, std::shared_ptr<StoreExtensions> e) override {
        if (current) current->OnInitialized(std::move(c), std::move(e));
    }
    void OnInitializeFailed(InitializationFailureReason reason) override {
        if (current) current->OnInitializeFailed(reason);
    }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) override {
        return current ? current->ProcessPurchase(e) : PurchaseProcessingResult::Pending;
    }
    void OnPurchaseFailed(ProductPtr product, PurchaseFailureReason reason) override {
        if (current) current->OnPurchaseFailed(std::move(product), reason);
    }
};

// Shared by all instances, so a component in a later scene finds the controller and does not
// initialise again.
struct Statics {
    std::shared_ptr<StoreController> m_StoreController;
    std::shared_ptr<StoreExtensions> m_StoreExtensionProvider;
    // Passed to the store by reference, so it needs static lifetime; a component could be
    // destroyed before the store answers.
    Forwarder listener;
};

// The initialiser of `resetHook` runs once, so the hook is added only on the first call. On a
// reset it drops the controller and the extensions, after which `IsInitialized` is false, and
// clears the listener's target while the listener itself stays in place.
Statics& statics() {
    static Statics s;
    static const bool resetHook = (FrameHooks::Add(FrameHooks::Point::Reset,
                                                   [] {
                                                       s.m_StoreController.reset();
                                                       s.m_StoreExtensionProvider.reset();
                                                       s.listener.current = nullptr;
                                                   }),
                                   true);
    (void)resetHook;
    return s;
}

const char* PlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::LinuxEditor: return "LinuxEditor";
    }
    // Reached only for a value outside the cases above.
    return "Unknown";
}

}  // namespace

// The names under which these methods can be called; renaming one breaks whatever refers to it by
// its old name.
void MeboPurchases::DeclareMethods(MethodTable<MeboPurchases>& methods) {
    methods.Add("BuyConsumable", &MeboPurchases::BuyConsumable);
    methods.Add("BuyNonConsumable", &MeboPurchases::BuyNonConsumable);
    methods.Add("BuyWeapon", &MeboPurchases::BuyWeapon);
    methods.Add("BuySubscription", &MeboPurchases::BuySubscription);
    methods.Add("BuyProductID", &MeboPurchases::BuyProductID);
    methods.Add("RestorePurchases", &MeboPurchases::RestorePurchases);
}

void MeboPurchases::OnFirstFrame() {
    // Set before initialising, so that even an answer given during that call finds its receiver.
    // The component that ran this last gets the answers.
    statics().listener.current = this;
    if (!statics().m_StoreController) InitializePurchasing();
}

// Both parts are required: buying uses the controller and restoring uses the extensions.
bool MeboPurchases::IsInitialized() {
    return statics().m_StoreController && statics().m_StoreExtensionProvider;
}

void MeboPurchases::InitializePurchasing() {
    if (IsInitialized()) return;
    ConfigurationBuilder builder;
    // Each product is registered under the id used throughout this code, plus a separate name for
    // the Apple store. The type matters: a consumable can be bought repeatedly, a non-consumable
    // once.
    builder.AddProduct(kProductIDConsumable, ProductType::Consumable,
                       {{ConfigurationBuilder::AppleAppStore, kProductNameAppleConsumable}});
    builder.AddProduct(kProductIDNonConsumable, ProductType::NonConsumable,
                       {{ConfigurationBuilder::AppleAppStore, kProductNameAppleNonConsumable}});
    builder.AddProduct(kProductIDWeapon, ProductType::NonConsumable,
                       {{ConfigurationBuilder::AppleAppStore, kProductNameAppleWeapon}});
    InAppPurchasing::Initialize(statics().listener, builder);
}

void MeboPurchases::BuyConsumable() { BuyProductID(kProductIDConsumable); }
void MeboPurchases::BuyNonConsumable() { BuyProductID(kProductIDNonConsumable); }
void MeboPurchases::BuyWeapon() { BuyProductID(kProductIDWeapon); }
void MeboPurchases::BuySubscription() { BuyProductID(kProductIDSubscription); }

// The other buy methods all end here, so the checks for initialisation, existence and availability
// apply to them too.
void MeboPurchases::BuyProductID(std::string productId) {
    if (!IsInitialized()) {
        Log::Info("BuyProductID FAIL. Not initialized.");
        return;
    }
    ProductPtr product = statics().m_StoreController->WithID(productId);
    if (product && product->availableToPurchase) {
        Log::Info("Purchasing product asychronously: '" + product->definition.id + "'");
        // Only starts the purchase. Its outcome arrives later through the listener, so nothing may
        // be treated as bought when this returns.
        statics().m_StoreController->InitiatePurchase(product);
    } else {
        Log::Info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    }
}

void MeboPurchases::RestorePurchases() {
    if (!IsInitialized()) {
        Log::Info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    RuntimePlatform p = Application::platform();
    // Restoring goes through the Apple extensions, so every platform other than iPhone and macOS
    // is turned away.
    if (p != RuntimePlatform::IPhonePlayer && p != RuntimePlatform::OSXPlayer) {
        Log::Info(std::string("RestorePurchases FAIL. Not supported on this platform. Current = ") + PlatformName(p));
        return;
    }
    Log::Info("RestorePurchases started ...");
    // The callback captures nothing, so it can run after this component is gone. It only reports
    // whether the restore went ahead; the restored products come separately through
    // `ProcessPurchase`.
    statics().m_StoreExtensionProvider->GetAppleExtensions().RestoreTransactions([](bool result) {
        Log::Info(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                  ". If no further messages, no purchases available to restore.");
    });
}

void MeboPurchases::OnInitialized(std::shared_ptr<StoreController> controller,
                                  std::shared_ptr<StoreExtensions> extensions) {
    Log::Info("OnInitialized: PASS");
    // Storing both makes `IsInitialized` true, which opens buying and restoring for every
    // instance.
    statics().m_StoreController = std::move(controller);
    statics().m_StoreExtensionProvider = std::move(extensions);
}

// The statics stay empty, so the next component to start tries to initialise again.
void MeboPurchases::OnInitializeFailed(InitializationFailureReason reason) {
    Log::Info(std::string("OnInitializeFailed InitializationFailureReason:") + ToString(reason));
}

// The comparison with the four ids selects only the log line; the store is told Complete in both
// cases. Pending is returned only by the listener, when no component is alive.
PurchaseProcessingResult MeboPurchases::ProcessPurchase(const PurchaseEventArgs& e) {
    const std::string& id = e.purchasedProduct->definition.id;
    bool known = id == kProductIDConsumable || id == kProductIDNonConsumable || id == kProductIDWeapon ||
                 id == kProductIDSubscription;
    if (known)
        Log::Info("ProcessPurchase: PASS. Product: '" + id + "'");
    else
        Log::Info("ProcessPurchase: FAIL. Unrecognized product: '" + id + "'");
    return PurchaseProcessingResult::Complete;
}

// `product` must not be null. The log shows the store's own id for it, which can differ from the
// id that `BuyProductID` logs.
void MeboPurchases::OnPurchaseFailed(ProductPtr product, PurchaseFailureReason reason) {
    Log::Info("OnPurchaseFailed: FAIL. Product: '" + product->definition.storeSpecificId +
              "', PurchaseFailureReason: " + ToString(reason));
}

}  // namespace IAPCustom
