#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/sdk/IStoreListener.h"
#include "engine/sdk/StoreController.h"
#include "engine/ui/RichTextLabel.h"
#include "game/GameInfo.h"

/// Sells the game's one product, 100 credits, through the in-app purchasing service. Each purchase the store
/// reports is granted through GameInfo::PruWeb, allows play again and raises the scene-wired success event; it
/// is confirmed to the store only once the online service confirmed the grant, so a purchase that cannot be
/// credited (nobody is logged in, the service does not answer, the run ends first) stays with the store and is
/// reported again at the next start instead of being lost. The grant is named after the purchase's transaction,
/// so a purchase reported again is granted once.
class PurchaseManager : public engine::Behaviour, public engine::IStoreListener {
    ENGINE_COMPONENT(PurchaseManager, engine::Behaviour)
public:
    PurchaseManager() = default;
    PurchaseManager(const PurchaseManager& source);

    static void DeclareMethods(engine::MethodTable<PurchaseManager>& methods);

    static constexpr const char* ProductId = "com.quorvane.prizeparade.100gold";

    /// Store status; may be null.
    engine::Handle<engine::RichTextLabel> showtext;
    engine::Handle<GameInfo> GI;
    /// Set once the store is ready.
    std::shared_ptr<engine::StoreController> controller;
    /// Raised after each credited purchase.
    engine::Event<> sucss_MyEvent;
    engine::RoutineHandle Cor_Buy;

    /// The buy button: starts the purchase of `productId` once the store is ready.
    void OnPurchaseClicked(std::string productId);

    void OnFirstFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnInitialized(std::shared_ptr<engine::StoreController> controller,
                       std::shared_ptr<engine::StoreExtensions> extensions) override;
    void OnInitializeFailed(engine::InitializationFailureReason reason) override;
    engine::PurchaseProcessingResult ProcessPurchase(const engine::PurchaseEventArgs& e) override;
    void OnPurchaseFailed(engine::ProductPtr product, engine::PurchaseFailureReason reason) override;

private:
    engine::Routine SetUpStore();
    engine::Routine GrantAfterLogin(engine::ProductPtr product);
    /// Grants the purchase, then confirms it to the store once the service confirmed the grant.
    engine::Routine Credit(engine::ProductPtr product);
    void Grant(const std::string& changeId);
    void KeptByTheStore();
    void Show(const char* text);
    void StopSetUp();
};
