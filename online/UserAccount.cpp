// The account operations of User: every "users.php" action, each a form through the request pipe.
#include "engine/core/CredentialStore.h"
#include "engine/core/Prefs.h"
#include "online/MiniJSON.h"
#include "online/MiniJsonExtensions.h"
#include "online/User.h"
#include "online/VornaManager.h"
#include "online/VornaPlatform.h"

namespace online {
namespace {

// Builds the account requests and applies their replies to User objects, the local user and the
// stored login. An operation first calls initializedManager, which throws when the manager is not
// ready; formFor and post dereference the instance unchecked and so must come after it. The reply
// handlers read the text into a Reply, update the user where needed, and call the caller's
// callback last. Password and guest logins, links and AutoLogin meet in ApplyLoginReply, while
// AuthenticatePlatform applies its record itself. StoreUserCredentials keeps the name and digest
// that CanAutoLogin later hands to AutoLogin.
VornaManager& initializedManager() {
    if (!VornaManager::isInitialized()) throw User::ExceptionVornaNotInitialized();
    return *VornaManager::instance();
}

// Needs a live manager: the instance is dereferenced without a check, so callers run
// initializedManager first.
VornaForm formFor(std::string_view action) {
    auto form = VornaManager::instance()->CreateForm();
    form.AddField("action", action);
    return form;
}

void post(const VornaForm& form, VornaManager::Callback handler) {
    auto& manager = *VornaManager::instance();
    manager.CallWebservice(manager.GetUrl("users.php"), form, std::move(handler));
}

// An empty factory and a factory that returns null both end in a plain User, so the result can be
// used without a null check.
UserPtr makeUser(const UserFactory& factory) {
    auto user = factory ? factory() : nullptr;
    return user ? user : std::make_shared<User>();
}

// The reply convention: a JSON object with "success" (its text read as a boolean) and "message".
struct Reply {
    bool parsed = false;
    bool success = false;
    std::optional<std::string> message;  ///< present and not none

    // Text that is not a JSON object leaves the defaults, which callers see as a failure without a
    // message. A missing "success", or one that does not read as a boolean, also counts as false.
    // A null "message" is treated like an absent one.
    static Reply Read(const std::string& text) {
        Reply r;
        auto table = MiniJSON::jsonDecode(text).table();
        if (!table) return r;
        r.parsed = true;
        if (auto s = table->Find("success")) r.success = ParseBool(s->ToText()).value_or(false);
        if (auto m = table->Find("message"); m && !m->isNull()) r.message = m->ToText();
        return r;
    }
};

// A reply whose message is ignored on success and is the error otherwise.
VornaManager::Callback plainReply(User::ResultCallback callback) {
    // After a transport error the text is not parsed and the error goes on unchanged. On success
    // the second argument is empty, because it started as the empty transport error.
    return [callback](const std::string& text, const std::string& error) {
        bool ok = false;
        std::string failure = error;
        if (error.empty()) {
            auto reply = Reply::Read(text);
            ok = reply.success;
            if (!ok && reply.message) failure = *reply.message;
        }
        if (callback) callback(ok, failure);
    };
}

// A reply whose message, when there is one, reaches the callback whatever the success.
VornaManager::Callback messageAlwaysReply(User::ResultCallback callback, std::function<void(const std::string&)> onRecord = {}) {
    // The second argument may hold text on success too, so a receiver has to test the boolean and
    // not whether the text is empty.
    return [callback, onRecord](const std::string& text, const std::string& error) {
        bool ok = false;
        std::string failure = error;
        if (error.empty()) {
            auto reply = Reply::Read(text);
            ok = reply.success;
            if (reply.message) failure = *reply.message;
            // Runs before the callback, so the caller already sees the user updated from the
            // record.
            if (ok && reply.message && onRecord) onRecord(*reply.message);
        }
        if (callback) callback(ok, failure);
    };
}

// The id wins over the name: 42 with "ann" sends only Id, 0 with "ann" sends only Username, and 0
// with an empty name adds no field.
void addNameOrId(VornaForm& form, std::int64_t userId, std::string_view userName) {
    if (userId > 0)
        form.AddField("Id", std::to_string(userId));
    else if (!userName.empty())
        form.AddField("Username", userName);
}

}  // namespace

// The exception is a function-local static, built on the first call, so it does not depend on the
// order in which global objects are set up.
const VornaException& User::ExceptionVornaNotInitialized() {
    static const VornaException e("Vorna Manager not initialized");
    return e;
}

const VornaException& User::ExceptionOnlyLocalUser() {
    static const VornaException e("This method works only on localUser");
    return e;
}

// The handler holds a shared pointer to this user, which keeps it alive until the reply has been
// applied. The user must therefore already be owned by a shared_ptr.
void User::DoAuthenticate(const VornaForm& form, ResultCallback handler) {
    auto self = std::static_pointer_cast<User>(shared_from_this());
    post(form, [self, handler](const std::string& text, const std::string& error) {
        self->ApplyLoginReply(text, error, handler);
    });
}

// Takes the raw reply so that CreateGuest can read an extra member from the same text before
// passing it on. The user changes only when the reply succeeds and carries a record; a refused
// login leaves it as it was.
void User::ApplyLoginReply(const std::string& text, const std::string& error, const ResultCallback& handler) {
    bool ok = false;
    std::string failure = error;
    if (error.empty()) {
        auto reply = Reply::Read(text);
        ok = reply.success;
        if (!ok && reply.message) failure = *reply.message;
        if (ok && reply.message) {
            // The flag and the record are set before SetLocalUser, so the platform receives a user
            // that is already authenticated and filled.
            _authenticated = true;
            FromJson(*reply.message);
            auto self = std::static_pointer_cast<User>(shared_from_this());
            if (auto* p = VornaManager::platform()) p->SetLocalUser(self);
        }
    }
    // Called last, so the handler finds both the user and the platform's local user in their new
    // state.
    if (handler) handler(ok, failure);
}

void User::Authenticate(std::string_view password, ResultCallback callback) {
    initializedManager();
    auto form = formFor("login");
    form.AddField("Username", userName());
    form.AddField("Password", VornaManager::EncryptMD5(password));
    auto self = std::static_pointer_cast<User>(shared_from_this());
    // Taken from the form, so the value remembered is exactly the one sent. The handler needs its
    // own copy because the password argument is only a view.
    std::string digest = form.GetField("Password");
    DoAuthenticate(form, [self, digest, callback](bool ok, const std::string& error) {
        // The name is read after the reply has been applied to the user, and only a successful
        // login is remembered.
        if (ok) StoreUserCredentials(self->userName(), digest);
        if (callback) callback(ok, error);
    });
}

// Uses the password field of this user.
void User::Authenticate(ResultCallback callback) { Authenticate(password, std::move(callback)); }

// Wraps the callback to drop the error text; the caller learns only whether the login succeeded.
void User::Authenticate(std::function<void(bool)> callback) {
    Authenticate(password, [callback](bool ok, const std::string&) {
        if (callback) callback(ok);
    });
}

void User::CreateGuest(ResultCallback callback) {
    initializedManager();
    auto self = std::static_pointer_cast<User>(shared_from_this());
    post(formFor("create_guest"), [self, callback](const std::string& text, const std::string& error) {
        // The service hands out the guest's secret once, in this reply. It is the guest's password as the service
        // knows it, so the automatic login sends it as the remembered digest.
        std::string secret;
        // After a transport error nothing is decoded and the secret stays empty. Reply does not
        // carry this member, so the text is decoded here separately.
        if (auto table = error.empty() ? MiniJSON::jsonDecode(text).table() : nullptr)
            if (auto v = table->Find("secret"); v && !v->isNull()) secret = v->ToText();
        self->ApplyLoginReply(text, error, [callback, secret](bool ok, const std::string& failure) {
            if (ok) {
                // Looked up only now, after ApplyLoginReply has read the record and offered this
                // user to the platform as local user. Without a local user an empty name is passed
                // on.
                auto local = VornaManager::localUser();
                StoreUserCredentials(local ? local->userName() : "", secret);
            }
            if (callback) callback(ok, failure);
        });
    });
}

void User::Update(ResultCallback callback) { Save(*customData, nullptr, std::move(callback)); }

// The new ticket is set in a local table built from customData, not in the field itself. Save
// reads the table and the change while it fills the form and captures neither in its reply
// handler, so both need to live only for the duration of the call.
void User::Update(const TicketChange& change, ResultCallback callback) {
    JsonTable changed = *customData;
    changed.Set("ticket", change.to);
    Save(changed, &change, std::move(callback));
}

// The id decides between the two actions: with _id 0 the form is "create" and carries the password
// digest, with _id 42 it is "update" and carries Id but no password.
void User::Save(const JsonTable& custom, const TicketChange* change, ResultCallback callback) {
    initializedManager();
    // A table that cannot be written would reach the service as an empty text and wipe the stored data.
    auto customText = MiniJsonExtensions::toJson(custom);
    auto appCustom = MiniJsonExtensions::toJson(*appCustomData);
    // Both tables are converted before the form is built, so if either fails nothing is sent. The
    // failure is reported through the callback, before this method returns.
    if (!customText || !appCustom) {
        if (callback) callback(false, "Custom data cannot be written as JSON");
        return;
    }
    auto form = formFor(_id <= 0 ? "create" : "update");
    if (_id <= 0)
        form.AddField("Password", VornaManager::EncryptMD5(password));
    else
        form.AddField("Id", id());
    form.AddField("Username", userName());
    if (!email.empty()) form.AddField("Email", email);
    form.AddField("CustomData", *customText);
    form.AddField("AppCustomData", *appCustom);
    // Only the old ticket and the change id get fields of their own; the new ticket travels inside
    // CustomData, where Update placed it.
    if (change) {
        form.AddField("TicketFrom", change->from);
        form.AddField("ChangeId", change->changeId);
    }
    auto self = std::static_pointer_cast<User>(shared_from_this());
    post(form, [self, callback](const std::string& text, const std::string& error) {
        bool ok = false;
        std::string failure = error;
        if (error.empty()) {
            auto reply = Reply::Read(text);
            ok = reply.success;
            // The record in the reply is read back before the callback runs, so the caller sees
            // the state the service returned.
            if (ok && reply.message) self->FromJson(*reply.message);
            if (!ok && reply.message) failure = *reply.message;
        }
        if (callback) callback(ok, failure);
    });
}

void User::Delete(ResultCallback callback) { Delete(userName(), password, std::move(callback)); }

// The parameters hide the members of the same name, so the account deleted is the one named by the
// arguments, which need not be this user.
void User::Delete(std::string_view userName, std::string_view password, ResultCallback callback) {
    initializedManager();
    auto form = formFor("delete");
    form.AddField("Username", userName);
    form.AddField("Password", VornaManager::EncryptMD5(password));
    post(form, plainReply(std::move(callback)));
}

void User::Exists(std::string_view userName, std::string_view email, ResultCallback callback) {
    initializedManager();
    auto form = formFor("exists");
    if (!userName.empty()) form.AddField("Username", userName);
    if (!email.empty()) form.AddField("Email", email);
    // Needs its own handler because the callback's boolean is the answer and not the success of
    // the request. A success whose message reads as false gives false with an empty text; a
    // refusal with a reason gives false with that reason.
    post(form, [callback](const std::string& text, const std::string& error) {
        bool answer = false;
        std::string failure = error;
        if (error.empty()) {
            auto reply = Reply::Read(text);
            if (reply.success)
                answer = reply.message && ParseBool(*reply.message).value_or(false);
            else if (reply.message)
                failure = *reply.message;
        }
        if (callback) callback(answer, failure);
    });
}

void User::ResetPassword(ResultCallback callback) { ResetPassword(_id, "", std::move(callback)); }

void User::ResetPassword(std::int64_t userId, std::string_view userName, ResultCallback callback) {
    initializedManager();
    auto form = formFor("reset_pwd");
    addNameOrId(form, userId, userName);
    post(form, plainReply(std::move(callback)));
}

void User::ResetPassword(std::int64_t userId, ResultCallback callback) { ResetPassword(userId, "", std::move(callback)); }

// The id 0 makes addNameOrId fall through to the name.
void User::ResetPassword(std::string_view userName, ResultCallback callback) {
    ResetPassword(0, userName, std::move(callback));
}

void User::ChangePassword(std::int64_t userId, std::string_view userName, std::string_view resetCode,
                          std::string_view newPassword, ResultCallback callback) {
    initializedManager();
    auto form = formFor("change_pwd");
    form.AddField("Password", VornaManager::EncryptMD5(newPassword));
    auto local = VornaManager::localUser();
    // All three conditions must hold. If the authenticated local user has id 42, a call for 42
    // sends just the new password, while a call for 43 also sends the account and the reset code.
    bool ownAccount = local && local->authenticated() && local->_id == userId;
    if (!ownAccount) {
        addNameOrId(form, userId, userName);
        form.AddField("Code", resetCode);
    }
    // The message reaches the callback on success as well as on failure.
    post(form, messageAlwaysReply(std::move(callback)));
}

void User::ChangePassword(std::string_view newPassword, ResultCallback callback) {
    initializedManager();
    auto self = std::static_pointer_cast<User>(shared_from_this());
    auto form = formFor("change_pwd");
    form.AddField("Password", VornaManager::EncryptMD5(newPassword));
    auto local = VornaManager::localUser();
    if (!(local && local->authenticated() && local->_id == _id)) {
        addNameOrId(form, _id, "");
        form.AddField("Code", "");
    }
    // On success the message is also read into this user as its record, before the callback runs;
    // self keeps the user alive until then.
    post(form, messageAlwaysReply(std::move(callback), [self](const std::string& record) { self->FromJson(record); }));
}

// An empty server code makes the longer overload leave the field out.
void User::AuthenticatePlatform(std::string_view platformKey, std::string_view platformId, ResultCallback callback,
                                const UserFactory& factory) {
    AuthenticatePlatform(platformKey, platformId, "", std::move(callback), factory);
}

void User::AuthenticatePlatform(std::string_view platformKey, std::string_view platformId, std::string_view serverCode,
                                ResultCallback callback, const UserFactory& factory) {
    initializedManager();
    auto form = formFor("login_platform");
    form.AddField("PlatformKey", platformKey);
    form.AddField("PlatformId", platformId);
    if (!serverCode.empty()) form.AddField("ServerCode", serverCode);
    auto self = std::static_pointer_cast<User>(shared_from_this());
    post(form, [self, callback, factory](const std::string& text, const std::string& error) {
        bool ok = false;
        std::string failure = error;
        if (error.empty()) {
            auto reply = Reply::Read(text);
            ok = reply.success;
            if (!ok && reply.message) failure = *reply.message;
            if (ok && reply.message) {
                self->_authenticated = true;
                self->FromJson(*reply.message);
                // Two objects are filled from the same record: this user, and a new one from the
                // factory. The new one becomes the local user, so the game can have its own User
                // subclass there.
                auto user = makeUser(factory);
                user->FromJson(*reply.message);
                user->_authenticated = true;
                if (auto* p = VornaManager::platform()) p->SetLocalUser(user);
            }
        }
        if (callback) callback(ok, failure);
    });
}

void User::LinkAccount(std::string_view userName, std::string_view password, ResultCallback callback) {
    initializedManager();
    auto local = VornaManager::localUser();
    // Compares ids and not pointers, so another object for the same account is accepted. A
    // mismatch throws at once and does not reach the callback.
    if (!local || local->_id != _id) throw ExceptionOnlyLocalUser();
    auto form = formFor("link_account");
    form.AddField("Username", userName);
    form.AddField("Password", VornaManager::EncryptMD5(password));
    // The reply is handled like a login: a returned record refreshes this user and makes it the
    // local user.
    DoAuthenticate(form, std::move(callback));
}

void User::LinkPlatform(std::string_view platformKey, std::string_view platformId, ResultCallback callback) {
    LinkPlatform(platformKey, platformId, "", std::move(callback));
}

void User::LinkPlatform(std::string_view platformKey, std::string_view platformId, std::string_view serverCode,
                        ResultCallback callback) {
    initializedManager();
    auto local = VornaManager::localUser();
    // Same rule as in LinkAccount: throws before anything is sent unless the ids match.
    if (!local || local->_id != _id) throw ExceptionOnlyLocalUser();
    auto form = formFor("link_platform");
    form.AddField("PlatformKey", platformKey);
    form.AddField("PlatformId", platformId);
    if (!serverCode.empty()) form.AddField("ServerCode", serverCode);
    DoAuthenticate(form, std::move(callback));
}

// Fills both outputs even when it returns false, and may change storage while doing so. Only the
// name decides the result.
bool User::CanAutoLogin(std::string& userName, std::string& passwordDigest) {
    auto storedName = engine::CredentialStore::Get(AUTOLOGIN_USERNAME);
    auto storedDigest = engine::CredentialStore::Get(AUTOLOGIN_PASSWORD);
    bool plainKept = engine::Prefs::HasKey(AUTOLOGIN_USERNAME) || engine::Prefs::HasKey(AUTOLOGIN_PASSWORD);
    // The clear copy is used only when the protected store has no name; otherwise the protected
    // login wins and the clear one is just deleted below.
    if ((!storedName || storedName->empty()) && plainKept) {
        // An older run kept the login in the clear: move it into the protected store.
        storedName = engine::Prefs::GetString(AUTOLOGIN_USERNAME);
        storedDigest = engine::Prefs::GetString(AUTOLOGIN_PASSWORD);
        engine::CredentialStore::Set(AUTOLOGIN_USERNAME, *storedName);
        engine::CredentialStore::Set(AUTOLOGIN_PASSWORD, *storedDigest);
    }
    // Comes after the move, since deleting first would lose the only copy of the login.
    if (plainKept) {
        engine::Prefs::DeleteKey(AUTOLOGIN_USERNAME);
        engine::Prefs::DeleteKey(AUTOLOGIN_PASSWORD);
    }
    userName = storedName.value_or("");
    passwordDigest = storedDigest.value_or("");
    return !userName.empty();
}

void User::AutoLogin(ResultCallback callback, const UserFactory& factory) {
    initializedManager();
    std::string name, digest;
    if (!CanAutoLogin(name, digest)) {
        if (callback) callback(false, "Invalid auto-login credentials");
        return;
    }
    auto form = formFor("login");
    form.AddField("Username", name);
    // Sent as stored: Authenticate keeps the digest it sent and CreateGuest keeps the secret, so
    // hashing again would produce a different value.
    form.AddField("Password", digest);
    // The login runs on a new user, not on this one, and the handler's capture keeps that user
    // alive until the reply.
    auto user = makeUser(factory);
    user->DoAuthenticate(form, [user, callback](bool ok, const std::string& error) {
        if (ok)
            if (auto* p = VornaManager::platform()) p->SetLocalUser(user);
        if (callback) callback(ok, error);
    });
}

void User::StoreUserCredentials(std::string_view userName, std::string_view passwordDigest) {
    auto* manager = VornaManager::instance();
    // With remembering switched off this returns without writing, and a login stored earlier stays
    // in place.
    if (!manager || !manager->rememberCredentials) return;
    engine::CredentialStore::Set(AUTOLOGIN_USERNAME, userName);
    engine::CredentialStore::Set(AUTOLOGIN_PASSWORD, passwordDigest);
}

}  // namespace online
