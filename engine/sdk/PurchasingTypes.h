#pragma once
#include <memory>
#include <string>

namespace engine {

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

/// What the game answers for a purchase: Complete consumes it; Pending keeps it with the store until the game
/// confirms it (StoreController::ConfirmPendingPurchase), and the store reports it again after each start.
enum class PurchaseProcessingResult { Complete, Pending };

const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

/// A product as the game registered it: its own identifier and the identifier the running store knows it by.
struct ProductDefinition {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
};

/// A product of the store, as the store controller reports it.
struct Product {
    ProductDefinition definition;
    bool availableToPurchase = true;
    /// The transaction of the purchase being reported; empty otherwise.
    std::string transactionID;
};
using ProductPtr = std::shared_ptr<const Product>;

struct PurchaseEventArgs {
    ProductPtr purchasedProduct;
};

}  // namespace engine
