#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/sdk/IStoreListener.h"
#include "engine/sdk/StoreController.h"
#include "engine/sdk/StoreExtensions.h"

namespace IAPCustom {

/// A store listener with a product list of its own, for buttons: it logs each step and grants nothing. Its
/// store controller is kept in statics across scenes, so a later instance does not initialise the store again;
/// the store's answers go to the latest live instance.
class MeboPurchases : public engine::Behaviour {
    ENGINE_COMPONENT(MeboPurchases, engine::Behaviour)
public:
    MeboPurchases() = default;
    MeboPurchases(const MeboPurchases&) = default;

    static void DeclareMethods(engine::MethodTable<MeboPurchases>& methods);

    static inline const std::string kProductIDConsumable = "buycoins0";
    static inline const std::string kProductIDNonConsumable = "removeads";
    static inline const std::string kProductIDWeapon = "weapon";
    static inline const std::string kProductIDSubscription = "subscription";
    static inline const std::string kProductNameAppleConsumable = "com.quorvane.prizeparade.apple.buycoins0";
    static inline const std::string kProductNameAppleNonConsumable = "com.quorvane.prizeparade.apple.removeads";
    static inline const std::string kProductNameAppleWeapon = "com.quorvane.prizeparade.apple.weapon";

    void OnFirstFrame() override;

    void BuyConsumable();
    void BuyNonConsumable();
    void BuyWeapon();
    void BuySubscription();
    void BuyProductID(std::string productId);
    void RestorePurchases();
    /// The store controller and its extensions are both there.
    static bool IsInitialized();
    void InitializePurchasing();

    void OnInitialized(std::shared_ptr<engine::StoreController> controller,
                       std::shared_ptr<engine::StoreExtensions> extensions);
    void OnInitializeFailed(engine::InitializationFailureReason reason);
    engine::PurchaseProcessingResult ProcessPurchase(const engine::PurchaseEventArgs& e);
    void OnPurchaseFailed(engine::ProductPtr product, engine::PurchaseFailureReason reason);
};

}  // namespace IAPCustom
