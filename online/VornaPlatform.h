#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "online/User.h"

namespace online {

class Leaderboard;

/// The client's social-platform object: holds the local user (the player's account) and logs in and out.
class VornaPlatform {
public:
    using ResultCallback = std::function<void(bool success, const std::string& error)>;

    VornaPlatform() : _localUser(std::make_shared<User>()) {}

    /// May be null (only when set so).
    const UserPtr& localUser() const { return _localUser; }
    void SetLocalUser(UserPtr user) { _localUser = std::move(user); }

    /// The game's login: a new user carrying `userName` becomes the local user at once, then logs in with
    /// `password` (sent as its MD5 digest). Raises VornaException while the client is not initialised.
    void Authenticate(std::string_view userName, std::string_view password, ResultCallback callback,
                      const UserFactory& factory = {});
    /// Replaces the local user with an empty account, then tells the service; `callback` runs once the
    /// exchange ends, whatever the reply.
    void Logout(std::function<void()> callback = {});
    /// A new leaderboard with neither id nor code. Raises VornaException while the client is not initialised.
    std::shared_ptr<Leaderboard> CreateLeaderboard() const;

private:
    UserPtr _localUser;
};

}  // namespace online
