#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/social/SocialLocalUser.h"
#include "online/Profile.h"
#include "online/SearchCustomData.h"
#include "online/VornaException.h"
#include "online/eContactType.h"

namespace online {

class VornaForm;
class User;
using UserPtr = std::shared_ptr<User>;
/// Makes the users an operation creates (a subclass may be supplied); empty means plain User.
using UserFactory = std::function<UserPtr()>;

/// An online account with its contacts and login state; the platform's local user. The local user, held by
/// VornaPlatform, is the player.
class User : public Profile, public engine::SocialLocalUser {
public:
    User() = default;
    explicit User(bool authenticated) : _authenticated(authenticated) {}
    /// Reads a user-record JSON text.
    explicit User(std::string_view json) { User::FromJson(json); }
    explicit User(const char* json) : User(std::string_view(json)) {}
    explicit User(const JsonTable& table) { User::FromHashtable(table); }

    /// Plain password, in memory only.
    std::string password;

    bool authenticated() const override { return _authenticated; }
    bool underage() const override { return false; }
    /// The Friend contacts, as the platform's profiles.
    std::vector<std::shared_ptr<engine::SocialProfile>> friends() const override;
    const std::vector<ProfilePtr>& ignored() const { return _ignored; }
    const std::vector<ProfilePtr>& requests() const { return _requests; }
    const std::vector<ProfilePtr>& pendingRequests() const { return _pendingRequests; }

    /// Copies id, name, session token, last seen and e-mail of `source`, and makes this user share its two custom
    /// data tables (no copy). Platforms, password and the authenticated flag stay.
    virtual void FromUser(const User& source);

    // Account operations on "users.php". Every one raises VornaException("Vorna Manager not initialized") at the
    // call while the client is not initialised, and answers once, from the request pipe. The user must be held
    // by a std::shared_ptr.
    using ResultCallback = std::function<void(bool success, const std::string& error)>;

    static constexpr std::string_view AUTOLOGIN_USERNAME = "LoginUsername";
    static constexpr std::string_view AUTOLOGIN_PASSWORD = "LoginPassword";
    static const VornaException& ExceptionVornaNotInitialized();
    static const VornaException& ExceptionOnlyLocalUser();

    /// Logs in with `password` (sent as its MD5 digest); success makes this user authenticated and local, and
    /// remembers the login while the manager's `rememberCredentials` is on.
    virtual void Authenticate(std::string_view password, ResultCallback callback);
    /// Logs in with the `password` field.
    void Authenticate(ResultCallback callback) override;
    void Authenticate(std::function<void(bool success)> callback) override;
    /// Makes a guest account and logs it in; its secret, handed out once by the service, is remembered (while the
    /// manager's `rememberCredentials` is on) as the password of its automatic login.
    virtual void CreateGuest(ResultCallback callback);
    /// Creates the account (id 0 or less, with `password`) or saves it, custom data included.
    virtual void Update(ResultCallback callback);

    /// A change of the play-credit balance "ticket", as "update" carries it besides the custom data.
    struct TicketChange {
        /// The balance the change was made from: its decimal text, "" when the account held none.
        std::string from;
        int to = 0;
        /// Unique to the change: the same id sent again names the same change.
        std::string changeId;
    };
    /// Saves the account (it must have an id) with its balance changed from `change.from` to `change.to`: the
    /// custom data sent is this account's with "ticket" = `to`, while the table here stays as it is until the
    /// reply refreshes it. The service refuses it with "The balance changed meanwhile" when its balance is no
    /// longer `from`, and answers a change id it has applied already without applying it again.
    virtual void Update(const TicketChange& change, ResultCallback callback);
    virtual void Delete(ResultCallback callback);
    virtual void ResetPassword(ResultCallback callback);
    /// The callback receives the service's message as its text on success too.
    virtual void ChangePassword(std::string_view newPassword, ResultCallback callback);
    /// Logs in as the account linked to the platform identity (made on the first login). `serverCode`, the game
    /// services' proof that the identity is the player's, goes as "ServerCode" when not empty: the service takes
    /// no platform login without one.
    virtual void AuthenticatePlatform(std::string_view platformKey, std::string_view platformId,
                                      std::string_view serverCode, ResultCallback callback,
                                      const UserFactory& factory = {});
    /// The same without proof.
    virtual void AuthenticatePlatform(std::string_view platformKey, std::string_view platformId,
                                      ResultCallback callback, const UserFactory& factory = {});
    /// Local user only (else VornaException("This method works only on localUser")).
    virtual void LinkAccount(std::string_view userName, std::string_view password, ResultCallback callback);
    /// Links the platform identity to this account; `serverCode` as for AuthenticatePlatform.
    virtual void LinkPlatform(std::string_view platformKey, std::string_view platformId, std::string_view serverCode,
                              ResultCallback callback);
    virtual void LinkPlatform(std::string_view platformKey, std::string_view platformId, ResultCallback callback);

    static void Delete(std::string_view userName, std::string_view password, ResultCallback callback);
    /// The callback's first argument is the answer.
    static void Exists(std::string_view userName, std::string_view email, ResultCallback callback);
    static void ResetPassword(std::int64_t userId, std::string_view userName, ResultCallback callback);
    static void ResetPassword(std::int64_t userId, ResultCallback callback);
    static void ResetPassword(std::string_view userName, ResultCallback callback);
    static void ChangePassword(std::int64_t userId, std::string_view userName, std::string_view resetCode,
                               std::string_view newPassword, ResultCallback callback);
    /// The remembered login (name and password digest); true when a name is remembered. A login still kept
    /// in the plain preferences store is moved into the protected credential store on this first read.
    static bool CanAutoLogin(std::string& userName, std::string& passwordDigest);
    static void AutoLogin(ResultCallback callback, const UserFactory& factory = {});
    /// Keeps the login in the protected credential store while the manager's `rememberCredentials` is on.
    static void StoreUserCredentials(std::string_view userName, std::string_view passwordDigest);

    /// Posts a login-type form for this user: success with a record marks it authenticated, reads the record
    /// and makes it the local user.
    void DoAuthenticate(const VornaForm& form, ResultCallback handler);

    // The directory ("users.php" "load", "search", "random", "search_platform") and the contacts
    // ("contacts.php"). Each raises ExceptionVornaNotInitialized at the call while the client is not initialised
    // and answers once, from the request pipe. A list callback's error is "" when the list was read, else the
    // transport's error, the service's reason for a refusal, or VornaReply::InvalidReply.
    using UsersCallback = std::function<void(std::vector<UserPtr> users, const std::string& error)>;
    using UserCallback = std::function<void(UserPtr user, const std::string& error)>;
    using SearchCallback =
        std::function<void(std::vector<UserPtr> users, int total, int pages, const std::string& error)>;
    using ContactCallback = std::function<void(bool success, const std::string& error,
                                               std::optional<eContactType> state, UserPtr user)>;

    static void Load(const std::vector<std::int64_t>& ids, UsersCallback callback);
    static void Load(const std::vector<std::string>& userNames, UsersCallback callback);
    /// The first user that came back, or null.
    static void Load(std::int64_t id, UserCallback callback);
    static void Load(std::string_view userName, UserCallback callback);
    /// Reloads this user's own record; the callback receives whether it came back.
    virtual void Load(std::function<void(bool loaded)> callback);
    /// Refreshes every given user from the service by id; true at once for no users, else whether any came back.
    static void Load(const std::vector<UserPtr>& users, std::function<void(bool loaded)> callback);
    /// One page of a search; empty texts and an empty condition list leave those filters out.
    static void Load(std::string_view userName, std::string_view email, const std::vector<SearchCustomData>& conditions,
                     bool onlineOnly, int pageNumber, int pageSize, SearchCallback callback,
                     const UserFactory& factory = {});
    static void Random(const std::vector<SearchCustomData>& conditions, int count, UsersCallback callback,
                       const UserFactory& factory = {});
    /// The accounts linked to the identities (key i with id i). Lists of unequal length log a warning and call
    /// back at once with no users.
    static void LoadPlatform(const std::vector<std::string>& platformKeys, const std::vector<std::string>& platformIds,
                             UsersCallback callback, const UserFactory& factory = {});

    /// Reloads the Friend list; the callback receives whether the list was read.
    virtual void LoadFriends(std::function<void(bool success)> callback);
    /// Empties the array of `contactType` at once and fills it from the reply; the callback receives whether the
    /// list was read (false after a transport failure or a refusal).
    virtual void LoadFriends(eContactType contactType, std::function<void(bool success)> callback,
                             const UserFactory& factory = {});
    /// This user's relation to the account named by id or account name (one field carries either).
    virtual void GetContact(std::string_view idOrUserName, ContactCallback callback, const UserFactory& factory = {});
    // Local user only (else ExceptionOnlyLocalUser). The service's lists change; reload them with LoadFriends.
    virtual void AddContact(std::string_view otherId, std::string_view otherUserName, eContactType contactType,
                            ResultCallback callback);
    virtual void AddContact(std::string_view otherUserName, eContactType contactType, ResultCallback callback);
    virtual void AddContact(std::int64_t otherId, eContactType contactType, ResultCallback callback);
    virtual void AddContact(const ProfilePtr& other, eContactType contactType, ResultCallback callback);
    virtual void RemoveContact(std::string_view otherId, std::string_view otherUserName, ResultCallback callback);
    virtual void RemoveContact(std::string_view otherUserName, ResultCallback callback);
    virtual void RemoveContact(std::int64_t otherId, ResultCallback callback);
    virtual void RemoveContact(const ProfilePtr& other, ResultCallback callback);

protected:
    /// Applies a login-type reply, as DoAuthenticate does, and calls `handler`.
    void ApplyLoginReply(const std::string& text, const std::string& error, const ResultCallback& handler);
    /// "create" or "update" with `custom` as the custom data, and the balance change when there is one.
    void Save(const JsonTable& custom, const TicketChange* change, ResultCallback callback);

    std::vector<ProfilePtr> _friends;
    std::vector<ProfilePtr> _ignored;
    std::vector<ProfilePtr> _requests;
    std::vector<ProfilePtr> _pendingRequests;
    bool _authenticated = false;
};

}  // namespace online
