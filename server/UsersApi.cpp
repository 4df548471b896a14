/*
 * Carries out the account actions: Handle picks a handler by the request's action name, and the
 * handler replies with Fail and a text or with Ok, mostly around the account's own record.
 * Handlers that log in end in LogIn, which binds the session and gets a new token; those that only
 * change the account mostly end in OwnReply. Account passwords are tested in CheckPassword, while
 * SiteLogin repeats the same steps for site users, and both count failures in one limiter. Changes
 * that read an account and write it back whole do so in a transaction.
 */
#include "server/UsersApi.h"

#include "server/AppliedChanges.h"
#include "server/Dates.h"
#include "server/PasswordHash.h"
#include "server/ResetOutbox.h"
#include "server/SecureRandom.h"
#include "server/ServerCodes.h"
#include "server/SiteUsers.h"
#include "server/UserRecord.h"
#include "server/Validation.h"

#include <chrono>

namespace server {

namespace {

constexpr const char* kBadLogin = "Invalid username or password";
constexpr const char* kNotLoggedIn = "Not logged in";
constexpr const char* kStaleTicket = "The balance changed meanwhile";
constexpr auto kResetLifetime = std::chrono::hours(1);

}  // namespace

Json UsersApi::Handle(const Request& request) {
  using Action = Json (UsersApi::*)(const Request&);
  // Names that DirectoryApi::Handles claims do not arrive here, because the service routes them
  // away first; a new action needs an entry here and must not be one of those.
  static const std::pair<const char*, Action> kActions[] = {
      {"login", &UsersApi::Login},
      {"create_guest", &UsersApi::CreateGuest},
      {"create", &UsersApi::Create},
      {"update", &UsersApi::Update},
      {"delete", &UsersApi::Delete},
      {"exists", &UsersApi::Exists},
      {"reset_pwd", &UsersApi::ResetPassword},
      {"change_pwd", &UsersApi::ChangePassword},
      {"login_platform", &UsersApi::LoginPlatform},
      {"link_platform", &UsersApi::LinkPlatform},
      {"link_account", &UsersApi::LinkAccount},
      {"logout", &UsersApi::Logout},
  };
  std::string action = request.action();
  for (const auto& [name, handler] : kActions)
    if (action == name) return (this->*handler)(request);
  return Fail("Unknown action");
}

Json UsersApi::LogIn(const Request& request, int64_t accountId) {
  // The token must come from this call and not from request.session, because the binding is what
  // makes the new one.
  std::string loginToken = context_.sessions.BindAccount(request.token, accountId);
  Accounts accounts(context_.db);
  auto account = accounts.ById(accountId);
  if (!account) return Fail(kNotLoggedIn);
  accounts.Touch(*account);
  return Ok(JsonText(OwnRecord(*account, accounts.Platforms(accountId), loginToken)));
}

// Reads the account again instead of taking the caller's copy, so the record shows what the
// database holds after a change. An empty loginToken leaves "GUID" out.
Json UsersApi::OwnReply(const Request&, int64_t accountId, const std::string& loginToken) {
  Accounts accounts(context_.db);
  auto account = accounts.ById(accountId);
  if (!account) return Fail(kNotLoggedIn);
  return Ok(JsonText(OwnRecord(*account, accounts.Platforms(accountId), loginToken)));
}

std::optional<Account> UsersApi::Target(const Request& request) {
  Accounts accounts(context_.db);
  // A positive "Id" decides alone: when no account has it the result is none, even if "Username"
  // would match. With "Id" 0 or absent the name is used.
  auto id = request.IntField("Id");
  if (id && *id > 0) return accounts.ById(*id);
  std::string name = request.Field("Username");
  if (!name.empty()) return accounts.ByName(name);
  return std::nullopt;
}

// The wait is asked for before any hashing, so a blocked attempt costs no hash computation and is
// not counted as a further failure. An unknown account gets the same text as a wrong password, so
// the reply does not tell them apart. Callers may dereference the account once this returns none.
std::optional<Json> UsersApi::CheckPassword(const Request& request, const std::optional<Account>& account,
                                            const std::string& digest) {
  // For account 7 the first key is "account:7"; with no account it is empty and only the address
  // identifies the attempt.
  LoginLimiter::Attempt attempt{account ? "account:" + std::to_string(account->id) : "",
                                "address:" + request.clientAddress};
  if (int64_t wait = limiter_.WaitFor(attempt)) return LoginLimiter::TooManyAttempts(wait);
  // An empty password opens nothing: guests hold secrets, every other account a password.
  if (!account || !account->passwordHash || digest.empty() || !VerifyPassword(digest, *account->passwordHash)) {
    limiter_.Failed(attempt);
    return Fail(kBadLogin);
  }
  limiter_.Succeeded(attempt);
  return std::nullopt;
}

Json UsersApi::Login(const Request& request) {
  auto account = Accounts(context_.db).ByName(request.Field("Username"));
  if (auto refusal = CheckPassword(request, account, request.Field("Password"))) return *refusal;
  return LogIn(request, account->id);
}

// Tries up to eight names made of the prefix and eight random digits, such as Guest04817263, and
// returns the new id, or 0 when none could be inserted. The insert itself shows whether a name is
// free, so no lookup comes before it. The account is taken by value, so the caller's copy keeps
// its name.
int64_t UsersApi::CreateWithGeneratedName(Account account, const std::string& prefix) {
  Accounts accounts(context_.db);
  for (int attempt = 0; attempt < 8; ++attempt) {
    account.username = prefix + RandomDigits(8);
    if (int64_t id = accounts.Create(account)) return id;
  }
  return 0;
}

Json UsersApi::CreateGuest(const Request& request) {
  // The guest's password is a random secret, handed out once in this reply: the client keeps it for the guest's
  // automatic login, and nobody else can log in to the guest.
  std::string secret = RandomHex(32);
  Account guest;
  guest.guest = true;
  // The secret is hashed just as a client's digest is, so the guest later logs in through the
  // ordinary "login" by sending the secret as "Password".
  guest.passwordHash = HashPassword(secret, context_.settings.passwordIterations);
  int64_t id = CreateWithGeneratedName(guest, "Guest");
  if (id == 0) return Fail("Could not create a guest account");
  Json reply = LogIn(request, id);
  // Set on the reply itself, beside the record, which LogIn has already turned into text.
  reply["secret"] = secret;
  return reply;
}

// Fills `account` field by field, so after an error it may be partly changed and the caller must
// drop it unsaved. A holder with the account's own id is no clash, which lets an update send the
// unchanged name or address again.
std::string UsersApi::ApplyProfileFields(const Request& request, Account& account, Accounts& accounts) {
  if (request.Has("Username")) {
    account.username = request.Field("Username");
    if (auto error = CheckUsername(account.username); !error.empty()) return error;
    auto holder = accounts.ByName(account.username);
    if (holder && holder->id != account.id) return "Username already exists";
  }
  // An empty "Email" counts as not sent, so an address can be replaced here but not removed. An
  // empty "Username" is different: it is refused by CheckUsername.
  if (std::string email = request.Field("Email"); !email.empty()) {
    if (auto error = CheckEmail(email); !error.empty()) return error;
    auto holder = accounts.ByEmail(email);
    if (holder && holder->id != account.id) return "E-mail address already in use";
    account.email = email;
  }
  // The pairs point into `account`, so one loop body serves both fields. An empty value keeps the
  // stored text; a client that wants to clear it sends {}.
  for (auto [field, target] : {std::pair{"CustomData", &account.customData},
                               std::pair{"AppCustomData", &account.appCustomData}}) {
    if (!request.Has(field) || request.Field(field).empty()) continue;
    std::string error;
    auto data = ParseCustomData(field, request.Field(field), error);
    if (!data) return error;
    *target = *data;
  }
  return "";
}

Json UsersApi::Create(const Request& request) {
  std::string digest = request.Field("Password");
  // Checked here as well because ApplyProfileFields skips a missing "Username", which would
  // otherwise let an account without a name through.
  if (auto error = CheckUsername(request.Field("Username")); !error.empty()) return Fail(error);
  if (auto error = CheckNewPassword(digest); !error.empty()) return Fail(error);
  Account account;
  // Hashing is slow on purpose, so it is done before the transaction opens and does not prolong
  // it.
  account.passwordHash = HashPassword(digest, context_.settings.passwordIterations);
  // The checks of name and e-mail and the insert in one transaction, so that no other request slips between.
  Transaction transaction(context_.db);
  Accounts accounts(context_.db);
  if (auto error = ApplyProfileFields(request, account, accounts); !error.empty()) return Fail(error);
  account.id = accounts.Create(account);
  if (account.id == 0) return Fail("Username already exists");
  transaction.Commit();
  // The new account is not logged in, so its record carries no session token.
  return OwnReply(request, account.id, "");
}

Json UsersApi::Update(const Request& request) {
  int64_t own = request.session.accountId;
  if (own == 0) return Fail(kNotLoggedIn);
  // IntField gives an optional, so a request without an "Id" compares unequal and is refused too.
  if (request.IntField("Id") != own) return Fail("You can only update your own account");
  std::string changeId = request.Field("ChangeId");
  if (request.Has("ChangeId"))
    if (auto error = CheckChangeId(changeId); !error.empty()) return Fail(error);
  // Read, check and write in one transaction, so that two sessions on the account cannot both pass the checks
  // against the same stored balance, and two requests on it keep both their changes.
  Transaction transaction(context_.db);
  Accounts accounts(context_.db);
  auto account = accounts.ById(own);
  if (!account) return Fail(kNotLoggedIn);
  // The test for a repeated change has to come before the ticket test. A change made from ticket
  // 100 that stored 120 still says "TicketFrom" 100 when it is sent again, and would be refused as
  // stale although it was applied.
  AppliedChanges changes(context_.db);
  // A change sent again because its reply was lost: answered with the account as it stands, not applied twice.
  if (!changeId.empty() && changes.Has(own, changeId)) return OwnReply(request, own, request.session.loginToken);
  // With "TicketFrom" the client says which balance its custom data was made from; another session's change
  // since then makes it stale (even where both land on the same value), and the client reads the balance again
  // and applies its own change to it. Without it (an older client) the balance is written as sent.
  if (request.Has("TicketFrom") && NormalTicket(request.Field("TicketFrom")) != TicketText(account->customData))
    return Fail(kStaleTicket);
  if (auto error = ApplyProfileFields(request, *account, accounts); !error.empty()) return Fail(error);
  if (!accounts.Save(*account)) return Fail("Username already exists");
  // Recorded in the same transaction as the save, so the change and its id are stored together or
  // not at all. An id stored without its change would make a repeat look applied.
  if (!changeId.empty()) changes.Record(own, changeId);
  transaction.Commit();
  return OwnReply(request, own, request.session.loginToken);
}

Json UsersApi::Delete(const Request& request) {
  int64_t own = request.session.accountId;
  if (own == 0) return Fail(kNotLoggedIn);
  auto account = Accounts(context_.db).ByName(request.Field("Username"));
  // The name must lead to the session's own account before the password is tried, so naming
  // another account is refused without counting as a failed attempt against it.
  if (!account || account->id != own) return Fail("You can only delete your own account");
  if (auto refusal = CheckPassword(request, account, request.Field("Password"))) return *refusal;
  Accounts(context_.db).Delete(own);
  context_.sessions.UnbindAccount(own);
  return Ok();
}

// The answer is the text "true" or "false" in an Ok reply; Fail is kept for a request that names
// neither. With both fields sent one match is enough, and the reply does not say which.
Json UsersApi::Exists(const Request& request) {
  std::string name = request.Field("Username"), email = request.Field("Email");
  if (name.empty() && email.empty()) return Fail("Missing username or e-mail address");
  Accounts accounts(context_.db);
  bool found = (!name.empty() && accounts.ByName(name)) || (!email.empty() && accounts.ByEmail(email));
  return Ok(found ? "true" : "false");
}

Json UsersApi::ResetPassword(const Request& request) {
  std::string code = RandomHex(8);
  // Only the hash is stored with the account, while the plain code goes to the outbox alone. It is
  // computed before the transaction to keep that short.
  std::string codeHash = HashPassword(code, context_.settings.passwordIterations);
  // The account is read and written whole, so no other request's change may fall between.
  Transaction transaction(context_.db);
  auto account = Target(request);
  if (!account) return Fail("User not found");
  if (account->email.empty()) return Fail("The account has no e-mail address");
  // Overwrites an earlier code, so only the latest one sent can be used.
  account->resetCodeHash = codeHash;
  account->resetExpires = FormatDate(std::chrono::system_clock::now() + kResetLifetime);
  Accounts(context_.db).Save(*account);
  transaction.Commit();
  // Sent after the commit, so a code does not go out before it can be checked. If sending fails
  // the stored hash stays until another request replaces it or it expires.
  if (auto error = ResetOutbox(context_.settings.dataDir / "outbox").Send(account->id, account->email, code);
      !error.empty())
    return Fail("Could not send the reset code");
  return Ok("A reset code has been sent");
}

Json UsersApi::ChangePassword(const Request& request) {
  std::string digest = request.Field("Password");
  if (auto error = CheckNewPassword(digest); !error.empty()) return Fail(error);
  std::string newHash = HashPassword(digest, context_.settings.passwordIterations);
  // Either field selects the way by reset code, and the session's login then plays no part.
  // Without both, the session's own account is meant.
  bool byCode = request.Has("Id") || request.Has("Username");
  auto account = byCode ? Target(request) : Accounts(context_.db).ById(request.session.accountId);
  if (!byCode && (request.session.accountId == 0 || !account)) return Fail(kNotLoggedIn);
  if (byCode) {
    // The expiry is kept as text, so this comparison holds only while the date layout sorts in
    // order of time. The cheap tests come first, and the code is hashed only when the account has
    // an unexpired one.
    bool valid = account && account->resetCodeHash && account->resetExpires >= Now() &&
                 !request.Field("Code").empty() && VerifyPassword(request.Field("Code"), *account->resetCodeHash);
    if (!valid) return Fail("Invalid or expired reset code");
  }
  // The account is written whole: read again in the transaction, so that no other request's change is lost.
  Transaction transaction(context_.db);
  account = Accounts(context_.db).ById(account->id);
  if (!account) return Fail(kNotLoggedIn);
  account->passwordHash = newHash;
  // The new password replaces the guest's secret, so the account is no longer a guest. Clearing
  // the code below keeps it from setting a later password.
  account->guest = false;
  account->resetCodeHash.reset();
  account->resetExpires.clear();
  Accounts(context_.db).Save(*account);
  transaction.Commit();
  // A caller who came by code may have no login, so the reply is a plain text and not the own
  // record.
  if (byCode) return Ok("Password changed");
  return OwnReply(request, account->id, request.session.loginToken);
}

std::string UsersApi::ProvePlatform(const Request& request, const std::string& platformId) {
  if (!context_.platformProof) return "Platform login is not available: this service checks no platform proofs";
  std::string code = request.Field("ServerCode");
  if (code.empty()) return "Missing server code";
  std::string error;
  auto claim = context_.platformProof->Check(code, std::chrono::system_clock::now(), error);
  if (!claim) return error;
  if (claim->player != platformId) return "The server code was issued to another player";
  // Taken as the last step, so a code refused above is not used up. The nonce is stored with the
  // time at which the code's lifetime ends, counted from its issue.
  if (!ServerCodes(context_.db).Take(claim->nonce, FormatDate(claim->issued + PlatformProof::kLifetime)))
    return "Server code already used";
  return "";
}

Json UsersApi::LoginPlatform(const Request& request) {
  std::string key = request.Field("PlatformKey"), platformId = request.Field("PlatformId");
  if (auto error = CheckPlatform(key, platformId); !error.empty()) return Fail(error);
  if (auto error = ProvePlatform(request, platformId); !error.empty()) return Fail(error);
  auto account = Accounts(context_.db).ByPlatform(key, platformId);
  // A key may have 128 bytes, so it is cut: 32 bytes, the underscore and 8 digits make at most 41,
  // within the 64 that CheckUsername allows but which is not called on this path.
  int64_t id = account ? account->id : CreateWithGeneratedName(Account{}, key.substr(0, 32) + "_");
  if (id == 0) return Fail("Could not create an account");
  // An account that was found came through this very link, so only a new one has to be linked.
  if (!account && !Accounts(context_.db).Link(id, key, platformId)) return Fail("Could not link the platform account");
  return LogIn(request, id);
}

Json UsersApi::LinkPlatform(const Request& request) {
  int64_t own = request.session.accountId;
  if (own == 0) return Fail(kNotLoggedIn);
  std::string key = request.Field("PlatformKey"), platformId = request.Field("PlatformId");
  if (auto error = CheckPlatform(key, platformId); !error.empty()) return Fail(error);
  if (auto error = ProvePlatform(request, platformId); !error.empty()) return Fail(error);
  if (!Accounts(context_.db).Link(own, key, platformId))
    return Fail("This platform account is linked to another user");
  return OwnReply(request, own, request.session.loginToken);
}

Json UsersApi::LinkAccount(const Request& request) {
  int64_t own = request.session.accountId;
  if (own == 0) return Fail(kNotLoggedIn);
  auto other = Accounts(context_.db).ByName(request.Field("Username"));
  if (auto refusal = CheckPassword(request, other, request.Field("Password"))) return *refusal;
  // When the named account is the session's own there is nothing to move, and the call amounts to
  // a new login. Otherwise the session leaves its account for the other one, and the old account
  // is not deleted here.
  if (other->id != own) {
    // Both accounts are proven to be the caller's: the session's by its login, the other by its password.
    Accounts(context_.db).MovePlatforms(own, other->id);
  }
  return LogIn(request, other->id);
}

Json UsersApi::SiteLogin(const Request& request) {
  std::string name = request.Field("Username"), password = request.Field("Password");
  auto user = SiteUsers(context_.db).ByName(name);
  // The "site:" prefix keeps site user 7 apart from account 7, whose key is "account:7". The
  // address key is the same as in CheckPassword, so failures of both kinds add up for one address.
  LoginLimiter::Attempt attempt{user ? "site:" + std::to_string(user->id) : "", "address:" + request.clientAddress};
  if (int64_t wait = limiter_.WaitFor(attempt)) return LoginLimiter::TooManyAttempts(wait);
  if (!user || password.empty() || !VerifyPassword(password, user->passwordHash)) {
    limiter_.Failed(attempt);
    return Fail(kBadLogin);
  }
  limiter_.Succeeded(attempt);

  std::string siteId = std::to_string(user->id);
  auto account = Accounts(context_.db).ByPlatform(kSitePlatformKey, siteId);
  int64_t id = account ? account->id : 0;
  if (!account) {
    // The site's name when no account holds it yet, else a generated one.
    Account made;
    made.username = user->name;
    // A name that is unacceptable or already taken leaves `id` at 0, and the generated name steps
    // in. An account that merely has the same name is not taken over, since the link is looked up
    // by the site user's id.
    if (CheckUsername(made.username).empty()) id = Accounts(context_.db).Create(made);
    if (id == 0) id = CreateWithGeneratedName(made, std::string(kSitePlatformKey) + "_");
    if (id == 0) return Fail("Could not create an account");
    if (!Accounts(context_.db).Link(id, kSitePlatformKey, siteId)) return Fail("Could not link the site account");
  }
  return LogIn(request, id);
}

// Ends the login of this one session by its token, and replies Ok even when the session was not
// logged in.
Json UsersApi::Logout(const Request& request) {
  context_.sessions.Unbind(request.token);
  return Ok();
}

}  // namespace server
