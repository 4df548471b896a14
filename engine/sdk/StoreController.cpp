/*
 * Takes purchases from request to completion and tells the listener of each step through delayed
 * replies. A request that passes its checks is stored as pending, then delivered; the listener's
 * answer either completes it at once or parks its transaction until ConfirmPendingPurchase.
 * Completion moves the record from pending to completed and, for anything but a consumable, marks
 * the product owned.
 */
#include "engine/sdk/StoreController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/sdk/InAppPurchasing.h"
#include "engine/sdk/PurchaseStore.h"
#include "engine/sdk/SdkReplies.h"

namespace engine {

StoreListenerRef::StoreListenerRef(IStoreListener& listener) : listener_(&listener) {
    // Only a listener that is also an Object has a life token to watch; any other is held by plain
    // pointer and must outlive its use here.
    if (auto* object = dynamic_cast<const Object*>(&listener)) {
        guarded_ = true;
        life_ = object->lifeToken();
    }
}

IStoreListener* StoreListenerRef::get() const {
    if (!guarded_) return listener_;
    auto life = life_.lock();
    // A token may outlast its object while someone else holds it, so the alive flag counts as well
    // as the lock.
    return life && life->alive ? listener_ : nullptr;
}

StoreController::StoreController(std::vector<ProductPtr> products, StoreListenerRef listener)
    : products_(std::move(products)), listener_(listener) {}

ProductPtr StoreController::WithID(std::string_view id) const {
    auto found = std::find_if(products_.begin(), products_.end(),
                              [&](const ProductPtr& p) { return p->definition.id == id; });
    return found != products_.end() ? *found : nullptr;
}

void StoreController::InitiatePurchase(const ProductPtr& product) {
    InitiatePurchase(product ? std::string_view(product->definition.id) : std::string_view());
}

void StoreController::InitiatePurchase(std::string_view productId) {
    ProductPtr product = WithID(productId);
    if (!product || !product->availableToPurchase) {
        // Stands in for an unregistered id, so the listener still gets a non-null product naming
        // what was asked for.
        auto unknown = std::make_shared<Product>();
        unknown->definition.id = unknown->definition.storeSpecificId = std::string(productId);
        unknown->availableToPurchase = false;
        return Fail(product ? product : unknown, PurchaseFailureReason::ProductUnavailable);
    }
    // One unfinished purchase per product: a second request fails until the first has been
    // completed.
    for (auto& p : PurchaseStore::pending())
        if (p.productId == productId) return Fail(product, PurchaseFailureReason::ExistingPurchasePending);
    // Consumables skip this test because they may be bought again.
    if (product->definition.type != ProductType::Consumable) {
        auto owned = PurchaseStore::owned();
        if (std::find(owned.begin(), owned.end(), productId) != owned.end())
            return Fail(product, PurchaseFailureReason::DuplicateTransaction);
    }
    if (auto failure = InAppPurchasing::TakePurchaseFailure()) return Fail(product, *failure);
    // Recorded before the game hears of it: a run that ends now finds the purchase at its next start.
    PurchaseStore::Purchase paid{InAppPurchasing::NewTransactionID(), product->definition.id};
    if (!PurchaseStore::AddPending(paid)) return Fail(product, PurchaseFailureReason::Unknown);
    Deliver(paid.transactionID, paid.productId);
}

void StoreController::Fail(ProductPtr product, PurchaseFailureReason reason) {
    SdkReplies::Later(
        [self = shared_from_this(), product, reason] {
            if (auto* l = self->listener_.get()) l->OnPurchaseFailed(product, reason);
        },
        InAppPurchasing::replyFrames);
}

void StoreController::Deliver(const std::string& transactionID, const std::string& productId) {
    SdkReplies::Later(
        [self = shared_from_this(), transactionID, productId] {
            auto* l = self->listener_.get();
            ProductPtr registered = self->WithID(productId);
            // Leaves the stored purchase untouched, so it is not lost when nobody can take it.
            if (!l || !registered) return;
            // The transaction id goes on a copy; the registered product is shared, and two
            // deliveries of it would overwrite each other's id.
            auto product = std::make_shared<Product>(*registered);
            product->transactionID = transactionID;
            if (l->ProcessPurchase({product}) == PurchaseProcessingResult::Complete)
                self->Complete(transactionID, product->definition);
            else
                self->awaitingConfirmation_.insert(transactionID);
        },
        InAppPurchasing::replyFrames);
}

void StoreController::ConfirmPendingPurchase(const ProductPtr& product) {
    // Erasing doubles as the test: it yields 0 for an id that is not waiting, so confirming the
    // same purchase twice only logs a warning.
    if (!product || !awaitingConfirmation_.erase(product->transactionID)) {
        Log::Warning("Store: no pending purchase to confirm for this product");
        return;
    }
    Complete(product->transactionID, product->definition);
}

void StoreController::Complete(const std::string& transactionID, const ProductDefinition& product) {
    // Goes on only if the pending record was really removed, which keeps one transaction from
    // being recorded as completed twice.
    if (!PurchaseStore::RemovePending(transactionID)) return;
    PurchaseStore::AddCompleted({transactionID, product.id});
    if (product.type != ProductType::Consumable) PurchaseStore::AddOwned(product.id);
}

}  // namespace engine
