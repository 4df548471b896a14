#pragma once

#include "server/Accounts.h"
#include "server/LoginLimiter.h"
#include "server/Reply.h"
#include "server/Request.h"
#include "server/ServiceContext.h"

#include <string>

namespace server {

/// "users.php" account actions. Every change acts on the session's own account only:
///  - "login", "create_guest", "login_platform", "link_account" log the session in and reply the own record
///    with a fresh "GUID" (login token); "link_platform" replies the own record. "login_platform" and
///    "link_platform" need a "ServerCode" that proves the platform identity (see `PlatformProof`).
///  - "create" makes an account without logging in; "update", "change_pwd" (without a reset code) and "delete"
///    need the session to be logged in to that very account ("delete" also its password).
///  - "update" may carry "TicketFrom", the "ticket" the client's custom data was made from (empty: none), and is
///    then refused as "The balance changed meanwhile" when the stored one is no longer that one; and "ChangeId",
///    the change's unique id, recorded with the account so that the same change sent again is answered without
///    being applied a second time.
///  - "reset_pwd" sends a one-hour reset code to the account's e-mail (see `ResetOutbox`); "change_pwd" with
///    "Id" or "Username" and "Code" sets the password of whoever holds that code.
///  - A guest's password is a random secret, handed out once by "create_guest" (as "secret"); an empty password
///    opens no account. Failed password checks are limited per account and per client address (`LoginLimiter`).
/// Passwords arrive as the client's MD5 digest and are stored as salted PBKDF2 hashes of it.
class UsersApi {
 public:
  explicit UsersApi(ServiceContext& context)
      : context_(context), limiter_(context.db, context.settings.loginLimits) {}

  Json Handle(const Request& request);
  /// "extra/login_wordpress.php": "Username" and "Password" (as typed) of a user of the web site log the session
  /// in to the account linked to that site user (platform key "wordpress", id the site user's id), made on the
  /// first login; the reply is a login's. Failures are limited as for logins.
  Json SiteLogin(const Request& request);

  static constexpr const char* kSitePlatformKey = "wordpress";

 private:
  Json Login(const Request& request);
  Json CreateGuest(const Request& request);
  Json Create(const Request& request);
  Json Update(const Request& request);
  Json Delete(const Request& request);
  Json Exists(const Request& request);
  Json ResetPassword(const Request& request);
  Json ChangePassword(const Request& request);
  Json LoginPlatform(const Request& request);
  Json LinkPlatform(const Request& request);
  Json LinkAccount(const Request& request);
  Json Logout(const Request& request);

  /// Binds the account to the session and replies its own record with the new login token.
  Json LogIn(const Request& request, int64_t accountId);
  /// The own record of the session's account, as it is now.
  Json OwnReply(const Request& request, int64_t accountId, const std::string& loginToken);
  /// Empty when the request's "ServerCode" proves that the platform identity is the caller's (checked with the
  /// service's platform key, and taken so that it proves nothing again); else the error text.
  std::string ProvePlatform(const Request& request, const std::string& platformId);
  /// Finds the account by "Id" (when above 0) or "Username".
  std::optional<Account> Target(const Request& request);
  /// Reads name, e-mail and custom data fields into `account`; returns an error text.
  std::string ApplyProfileFields(const Request& request, Account& account, Accounts& accounts);
  int64_t CreateWithGeneratedName(Account account, const std::string& prefix);
  /// Checks `digest` against the account's password, counting failures against the account and the client's
  /// address; a refusal to reply with (wrong password, or too many attempts), or none when it opens the account.
  std::optional<Json> CheckPassword(const Request& request, const std::optional<Account>& account,
                                    const std::string& digest);

  ServiceContext& context_;
  LoginLimiter limiter_;
};

}  // namespace server
