#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/FederatedCredential.h"
#include "engine/sdk/SignInTask.h"

namespace engine {

/// The federated sign-in stand-in: turns a game-services server code into a signed-in user. A server code is
/// good for one sign-in. Each game-services player keeps one federated user id, kept in a file
/// ("federated-auth/accounts" in the application's data folder), so a restart signs the same player in as the
/// same user. Sign-ins complete on a worker thread. Thread-safe.
class FederatedAuth {
public:
    struct Account {
        std::string userId;
        std::string provider;
        std::string playerId;
        std::string displayName;
    };

    static FederatedAuth& DefaultInstance();

    std::shared_ptr<SignInTask> SignInWithCredentialAsync(const FederatedCredential& credential);
    std::optional<FederatedUser> currentUser() const;
    void SignOut();

    /// The game-services side: `code` was issued to the player `playerId` and may be traded once.
    void AcceptServerCode(std::string code, std::string playerId, std::string displayName);

    // Test controls; a runtime reset clears them.
    /// The next sign-in ends faulted with `exception`.
    void FailNextSignIn(std::string exception);
    void CancelNextSignIn();
    static std::vector<Account> accounts();

private:
    FederatedAuth() = default;
    struct Issued {
        std::string playerId;
        std::string displayName;
    };
    void Complete(const std::shared_ptr<SignInTask>& task, const FederatedCredential& credential);
    /// The account of `playerId`, made on its first sign-in.
    static std::optional<Account> AccountOf(const std::string& provider, const Issued& player);
    void Reset();

    mutable std::mutex mutex_;
    std::map<std::string, Issued> codes_;
    std::optional<FederatedUser> current_;
    std::optional<std::string> failNext_;
    bool cancelNext_ = false;
};

}  // namespace engine
