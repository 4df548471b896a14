#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/sdk/IStoreListener.h"
#include "engine/sdk/PurchasingTypes.h"

namespace engine {

/// The listener of one initialisation. One that is a scene object or component is held weakly: once it is
/// destroyed, nothing calls it and its purchases stay with the store for the next start.
class StoreListenerRef {
public:
    explicit StoreListenerRef(IStoreListener& listener);
    /// Null once a scene listener is destroyed.
    IStoreListener* get() const;

private:
    IStoreListener* listener_;
    bool guarded_ = false;
    std::weak_ptr<LifeToken> life_;
};

/// The store controller handed to the listener of a successful initialisation: the registered products, and
/// purchases. Every answer comes a frame or more later, on the main thread, through the listener.
class StoreController : public std::enable_shared_from_this<StoreController> {
public:
    StoreController(std::vector<ProductPtr> products, StoreListenerRef listener);

    /// The registered product `id`, or null.
    ProductPtr WithID(std::string_view id) const;
    const std::vector<ProductPtr>& all() const { return products_; }

    /// Starts a purchase; the listener hears ProcessPurchase or OnPurchaseFailed.
    void InitiatePurchase(std::string_view productId);
    void InitiatePurchase(const ProductPtr& product);
    /// Consumes a purchase the listener answered Pending for.
    void ConfirmPendingPurchase(const ProductPtr& product);

private:
    friend class InAppPurchasing;
    friend class AppleExtensions;
    /// Reports a purchase the store holds to the listener, a frame or more from now.
    void Deliver(const std::string& transactionID, const std::string& productId);
    void Fail(ProductPtr product, PurchaseFailureReason reason);
    void Complete(const std::string& transactionID, const ProductDefinition& product);

    std::vector<ProductPtr> products_;
    StoreListenerRef listener_;
    /// Transactions reported and answered Pending: only ConfirmPendingPurchase ends them in this run.
    std::set<std::string> awaitingConfirmation_;
};

}  // namespace engine
