/*
 * Plays the part of the device's store at start-up: it turns the builder's entries into products
 * and answers the listener through SdkReplies, with either a failure or a controller and its
 * extensions. Whether initialisation fails, and which products are on offer, is settled inside the
 * Initialize call; the controller is built only when the reply runs. Purchases still pending in
 * PurchaseStore are delivered through that controller, after OnInitialized. The test settings sit
 * in one static state that a runtime reset restores to its defaults.
 */
#include "engine/sdk/InAppPurchasing.h"

#include <random>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/FrameHooks.h"
#include "engine/sdk/PurchaseStore.h"
#include "engine/sdk/SdkReplies.h"
#include "engine/sdk/StoreController.h"
#include "engine/sdk/StoreExtensions.h"

namespace engine {
namespace {

struct StoreState {
    std::optional<InitializationFailureReason> failInitialization;
    std::optional<PurchaseFailureReason> failNextPurchase;
    std::set<std::string, std::less<>> unavailable;
    int initializations = 0;
    int transactionCounter = 0;
};

// The hook is registered while a static is initialised, so it is added once, on the first call.
// Its lambda can use `s` without a capture because `s` is static too.
StoreState& state() {
    static StoreState s;
    static const bool resetHook = (FrameHooks::Add(FrameHooks::Point::Reset,
                                                   [] {
                                                       s = StoreState{};
                                                       InAppPurchasing::replyFrames = 1;
                                                   }),
                                   true);
    (void)resetHook;
    return s;
}

// An entry without an identifier for `store` falls back to its own: "coins" with no GooglePlay
// entry gets the storeSpecificId "coins". Availability is looked up by the game's identifier, not
// the store's.
ProductPtr MakeProduct(const ConfigurationBuilder::Entry& entry, const std::string& store) {
    auto product = std::make_shared<Product>();
    product->definition.id = entry.id;
    product->definition.type = entry.type;
    auto own = entry.storeIds.find(store);
    product->definition.storeSpecificId = own != entry.storeIds.end() ? own->second : entry.id;
    product->availableToPurchase = !state().unavailable.contains(entry.id);
    return product;
}

}  // namespace

int InAppPurchasing::replyFrames = 1;

std::string InAppPurchasing::storeName() {
    auto p = Application::platform();
    bool apple = p == RuntimePlatform::IPhonePlayer || p == RuntimePlatform::OSXPlayer;
    return apple ? ConfigurationBuilder::AppleAppStore : ConfigurationBuilder::GooglePlay;
}

void InAppPurchasing::Initialize(IStoreListener& listener, const ConfigurationBuilder& builder) {
    StoreState& s = state();
    ++s.initializations;
    StoreListenerRef ref(listener);
    // A failure set by a test wins over the empty-builder check, and it is copied rather than
    // cleared, so later calls fail as well.
    std::optional<InitializationFailureReason> failure = s.failInitialization;
    if (!failure && builder.products().empty()) failure = InitializationFailureReason::NoProductsAvailable;
    if (failure) {
        SdkReplies::Later(
            [ref, reason = *failure] {
                if (auto* l = ref.get()) l->OnInitializeFailed(reason);
            },
            replyFrames);
        return;
    }
    std::vector<ProductPtr> products;
    // Products are made now, so a SetAvailable call between here and the reply does not change
    // what the listener receives.
    for (auto& entry : builder.products()) products.push_back(MakeProduct(entry, storeName()));
    SdkReplies::Later(
        [ref, products] {
            auto* l = ref.get();
            if (!l) return;
            auto controller = std::make_shared<StoreController>(products, ref);
            l->OnInitialized(controller, std::make_shared<StoreExtensions>(controller));
            // pending() returns its own list, so a delivery that rewrites the file does not
            // disturb this loop. Purchases of products the builder did not register are skipped
            // and stay on record.
            for (auto& p : PurchaseStore::pending())
                if (controller->WithID(p.productId)) controller->Deliver(p.transactionID, p.productId);
        },
        replyFrames);
}

void InAppPurchasing::FailInitialization(std::optional<InitializationFailureReason> reason) {
    state().failInitialization = reason;
}

void InAppPurchasing::FailNextPurchase(PurchaseFailureReason reason) { state().failNextPurchase = reason; }

void InAppPurchasing::SetAvailable(std::string_view productId, bool available) {
    auto& unavailable = state().unavailable;
    if (available)
        unavailable.erase(std::string(productId));
    else
        unavailable.emplace(productId);
}

int InAppPurchasing::initializations() { return state().initializations; }

// Reading clears the setting, so one FailNextPurchase affects one purchase; the next call returns
// nullopt.
std::optional<PurchaseFailureReason> InAppPurchasing::TakePurchaseFailure() {
    auto failure = state().failNextPurchase;
    state().failNextPurchase.reset();
    return failure;
}

// The counter keeps identifiers apart within a run even if the random part repeats; the random
// part tells runs apart, since the counter starts again from 1.
std::string InAppPurchasing::NewTransactionID() {
    static std::random_device seed;
    return "GPA." + std::to_string(seed()) + "-" + std::to_string(++state().transactionCounter);
}

}  // namespace engine
