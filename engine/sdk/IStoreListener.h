#pragma once
#include <memory>

#include "engine/sdk/PurchasingTypes.h"

namespace engine {

class StoreController;
class StoreExtensions;

/// What the in-app purchasing service calls, always on the main thread and never inside the call that caused it.
/// A listener that is a scene object or component is no longer called once destroyed.
class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(std::shared_ptr<StoreController> controller,
                               std::shared_ptr<StoreExtensions> extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    /// A purchase the store holds: just made, or left unconfirmed by an earlier run.
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) = 0;
    virtual void OnPurchaseFailed(ProductPtr product, PurchaseFailureReason reason) = 0;
};

}  // namespace engine
