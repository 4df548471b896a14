#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The store's records on this device, in files under one folder, each written atomically: purchases paid for
/// but not yet confirmed by the game, confirmed purchases, and owned non-consumables. A restart sees what the
/// last run left.
class PurchaseStore {
public:
    struct Purchase {
        std::string transactionID;
        std::string productId;
    };

    /// Default: "purchasing" in the application's persistent data folder.
    static void SetFolder(std::string folder);
    static std::string folder();

    static std::vector<Purchase> pending();
    static bool AddPending(const Purchase& purchase);
    /// False when no such purchase was pending.
    static bool RemovePending(std::string_view transactionID);
    static std::vector<Purchase> completed();
    static bool AddCompleted(const Purchase& purchase);
    static std::vector<std::string> owned();
    static bool AddOwned(std::string_view productId);
};

}  // namespace engine
