#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/ConfigurationBuilder.h"
#include "engine/sdk/IStoreListener.h"

namespace engine {

/// The in-app purchasing stand-in: the store as the game sees it. Initialisation answers a frame or more later
/// with a store controller, then reports every purchase the store still holds unconfirmed (paid in an earlier
/// run that ended before the game confirmed it). Records live in PurchaseStore's files. The running store is
/// the Apple App Store on Apple platforms and Google Play elsewhere.
class InAppPurchasing {
public:
    /// Registers the builder's products; `listener` hears the outcome. A scene listener is no longer called once
    /// destroyed; any other must outlive the replies.
    static void Initialize(IStoreListener& listener, const ConfigurationBuilder& builder);
    /// "AppleAppStore" or "GooglePlay".
    static std::string storeName();

    // Test controls; a runtime reset clears them.
    /// Frames between a call and its answer (default 1).
    static int replyFrames;
    /// Every initialisation fails with `reason` until cleared with nullopt.
    static void FailInitialization(std::optional<InitializationFailureReason> reason);
    /// The next purchase started fails with `reason` (the player cancels, the payment is declined, ...).
    static void FailNextPurchase(PurchaseFailureReason reason);
    /// The store stops (or resumes) offering `productId` from the next initialisation on.
    static void SetAvailable(std::string_view productId, bool available);
    /// Initialisations asked for in this run.
    static int initializations();

private:
    friend class StoreController;
    friend class AppleExtensions;
    /// The failure the next purchase must end with, if one was asked for (and clears it).
    static std::optional<PurchaseFailureReason> TakePurchaseFailure();
    static std::string NewTransactionID();
};

}  // namespace engine
