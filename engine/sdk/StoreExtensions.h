#pragma once
#include <functional>
#include <memory>

namespace engine {

class StoreController;

/// The Apple store's own operations.
class AppleExtensions {
public:
    explicit AppleExtensions(std::weak_ptr<StoreController> controller) : controller_(std::move(controller)) {}
    /// Reports every owned non-consumable again through ProcessPurchase, then answers whether the restore ran.
    void RestoreTransactions(std::function<void(bool result)> callback);

private:
    std::weak_ptr<StoreController> controller_;
};

/// The store-specific extensions handed over at initialisation.
class StoreExtensions {
public:
    explicit StoreExtensions(const std::shared_ptr<StoreController>& controller) : apple_(controller) {}
    AppleExtensions& GetAppleExtensions() { return apple_; }

private:
    AppleExtensions apple_;
};

}  // namespace engine
