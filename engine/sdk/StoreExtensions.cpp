/*
 * Replays owned products through the controller and then reports whether a controller was still
 * there to do it.
 */
#include "engine/sdk/StoreExtensions.h"

#include "engine/sdk/InAppPurchasing.h"
#include "engine/sdk/PurchaseStore.h"
#include "engine/sdk/SdkReplies.h"
#include "engine/sdk/StoreController.h"

namespace engine {

void AppleExtensions::RestoreTransactions(std::function<void(bool)> callback) {
    auto controller = controller_.lock();
    if (controller) {
        // Restored purchases are reported as new transactions of the owned products.
        for (auto& id : PurchaseStore::owned())
            if (controller->WithID(id)) controller->Deliver(InAppPurchasing::NewTransactionID(), id);
    }
    // Queued after the deliveries with the same delay, and replies run in queue order, so the
    // listener hears the restored purchases before this answer.
    SdkReplies::Later(
        [callback, ok = controller != nullptr] {
            if (callback) callback(ok);
        },
        InAppPurchasing::replyFrames);
}

}  // namespace engine
