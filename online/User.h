#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "online/Profile.h"

namespace online {

/// An online account with its contacts and login state. The local user, held by VornaPlatform, is the player.
class User : public Profile {
public:
    User() = default;
    explicit User(bool authenticated) : _authenticated(authenticated) {}
    /// Reads a user-record JSON text.
    explicit User(std::string_view json) { User::FromJson(json); }
    explicit User(const char* json) : User(std::string_view(json)) {}
    explicit User(const JsonTable& table) { User::FromHashtable(table); }

    /// Plain password, in memory only.
    std::string password;

    bool authenticated() const { return _authenticated; }
    bool underage() const { return false; }
    const std::vector<ProfilePtr>& friends() const { return _friends; }
    const std::vector<ProfilePtr>& ignored() const { return _ignored; }
    const std::vector<ProfilePtr>& requests() const { return _requests; }
    const std::vector<ProfilePtr>& pendingRequests() const { return _pendingRequests; }

    /// Copies id, name, session token, last seen and e-mail of `source`, and makes this user share its two custom
    /// data tables (no copy). Platforms, password and the authenticated flag stay.
    virtual void FromUser(const User& source);

protected:
    std::vector<ProfilePtr> _friends;
    std::vector<ProfilePtr> _ignored;
    std::vector<ProfilePtr> _requests;
    std::vector<ProfilePtr> _pendingRequests;
    bool _authenticated = false;
};

using UserPtr = std::shared_ptr<User>;

}  // namespace online
