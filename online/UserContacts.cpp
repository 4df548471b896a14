// The contact operations of User on "contacts.php": the lists by state, one relation, and changing a relation.
#include "online/MiniJsonExtensions.h"
#include "online/User.h"
#include "online/VornaCall.h"
#include "online/VornaNumbers.h"
#include "online/VornaReply.h"

namespace online {
namespace {

// Reads and changes the relations between this user and others, identified by an eContactType that
// travels as a number. LoadFriends and GetContact build users from the reply through makeUser,
// which falls back to a plain User when the factory is empty or returns null; LoadFriends also
// keeps them in the array for the state. AddContact and RemoveContact accept only the user whose
// id is the local user's, and their short overloads convert the argument and end in the full one,
// where the checks are made. RequireInitialized comes before a form is built.
UserPtr makeUser(const UserFactory& factory) {
    auto user = factory ? factory() : nullptr;
    return user ? user : std::make_shared<User>();
}

// Sends the enum's numeric value, the same form in which GetContact reads State back.
std::string stateText(eContactType type) { return std::to_string(static_cast<int>(type)); }

// The plain reply: success, or false with the service's reason.
VornaManager::Callback plainReply(User::ResultCallback callback) {
    // The service's message is used only for a refusal; after a transport error the text is not
    // read at all.
    return [callback](const std::string& text, const std::string& transportError) {
        bool ok = false;
        std::string error = transportError;
        if (error.empty()) {
            auto reply = VornaReply::Read(text);
            ok = reply.success;
            if (!ok && reply.message) error = *reply.message;
        }
        if (callback) callback(ok, error);
    };
}

// A user given as an object or as the JSON text of one.
UserPtr readUser(const JsonValue& value, const UserFactory& factory) {
    // The result is not null even if the value holds no usable record, because the user is created
    // before the value is looked at.
    auto user = makeUser(factory);
    if (value.isTable())
        user->FromHashtable(*value.table());
    else
        user->FromJson(value.ToText());
    return user;
}

}  // namespace

// Loads the Friend state without a factory, so the list holds plain User objects.
void User::LoadFriends(std::function<void(bool)> callback) { LoadFriends(eContactType::Friend, std::move(callback)); }

void User::LoadFriends(eContactType contactType, std::function<void(bool)> callback, const UserFactory& factory) {
    VornaCall::RequireInitialized();
    auto self = std::static_pointer_cast<User>(shared_from_this());
    // The array a state names; null for a value outside the states.
    auto arrayOf = [](User& user, eContactType type) -> std::vector<ProfilePtr>* {
        // Captures nothing and takes the user as a parameter, so the same lambda serves *this now
        // and *self in the reply handler.
        switch (type) {
            case eContactType::PendingRequest: return &user._pendingRequests;
            case eContactType::Friend: return &user._friends;
            case eContactType::Request: return &user._requests;
            case eContactType::Ignore: return &user._ignored;
        }
        return nullptr;
    };
    // Emptied before the request goes out, so the old contacts are not visible while the reply is
    // pending.
    if (auto* array = arrayOf(*this, contactType)) *array = {};
    auto form = VornaCall::Form("list");
    form.AddField("Id", id());
    form.AddField("State", stateText(contactType));
    VornaCall::Post("contacts.php", form, [self, contactType, arrayOf, callback, factory](
                                              const std::string& text, const std::string& transportError) {
        std::string error;
        auto reply = VornaReply::ReadList(text, transportError, "results", error);
        std::vector<ProfilePtr> users;
        if (error.empty())
            for (const JsonValue& element : *reply.Find("results")->list()) {
                auto user = makeUser(factory);
                // An element that is not an object still adds an empty user, which keeps the count
                // and positions equal to those of the reply.
                if (element.isTable()) user->FromHashtable(*element.table());
                users.push_back(std::move(user));
            }
        // Replaces the whole array, so a second load of the same state does not append duplicates.
        // After an error users is empty, and the array ends up empty too.
        if (auto* array = arrayOf(*self, contactType)) *array = std::move(users);
        if (callback) callback(error.empty());
    });
}

void User::GetContact(std::string_view idOrUserName, ContactCallback callback, const UserFactory& factory) {
    VornaCall::RequireInitialized();
    // Answered through the callback without a request, while a manager that is not ready is
    // checked earlier, by RequireInitialized.
    if (idOrUserName.empty()) {
        if (callback) callback(false, "Missing user Id or Username", std::nullopt, nullptr);
        return;
    }
    // The one argument is sent in the Id field whether it is an id or a name.
    auto form = VornaCall::Form("check");
    form.AddField("Id", idOrUserName);
    VornaCall::Post("contacts.php", form, [callback, factory](const std::string& text,
                                                               const std::string& transportError) {
        bool ok = false;
        std::string error = transportError;
        std::optional<eContactType> state;
        UserPtr user;
        if (error.empty()) {
            auto reply = VornaReply::Read(text);
            ok = reply.success;
            if (!ok && reply.message) error = *reply.message;
            // The relation as an object, or as the JSON text of one.
            const JsonValue* message = reply.Find("message");
            JsonTablePtr relation = !ok || !message ? nullptr
                                    : message->isTable() ? message->table()
                                                         : MiniJsonExtensions::hashtableFromJson(message->ToText());
            // The state and the user are read independently: either may be missing while ok is
            // still true, so the caller has to check both.
            if (relation) {
                if (auto* s = relation->Find("State"); s && !s->isNull()) {
                    auto n = VornaNumbers::ToInteger(*s);
                    // The range is checked before the cast, so a number outside MinValue to
                    // MaxValue leaves the state empty and does not become an enum value without a
                    // name.
                    if (n && *n >= static_cast<int>(eContactType::MinValue) &&
                        *n <= static_cast<int>(eContactType::MaxValue))
                        state = static_cast<eContactType>(*n);
                }
                if (auto* u = relation->Find("User"); u && !u->isNull()) user = readUser(*u, factory);
            }
        }
        if (callback) callback(ok, error, state, user);
    });
}

void User::AddContact(std::string_view otherId, std::string_view otherUserName, eContactType contactType,
                      ResultCallback callback) {
    VornaCall::RequireInitialized();
    auto local = VornaManager::localUser();
    // The ids are compared as text, and a missing local user or a mismatch throws before the
    // arguments are looked at.
    if (!local || local->id() != id()) throw ExceptionOnlyLocalUser();
    if (otherId.empty() && otherUserName.empty()) {
        if (callback) callback(false, "No user");
        return;
    }
    auto form = VornaCall::Form("save");
    // Only one of the two is sent; the id wins when both are given.
    if (!otherId.empty())
        form.AddField("Id", otherId);
    else
        form.AddField("Username", otherUserName);
    form.AddField("State", stateText(contactType));
    VornaCall::Post("contacts.php", form, plainReply(std::move(callback)));
}

void User::AddContact(std::string_view otherUserName, eContactType contactType, ResultCallback callback) {
    AddContact(std::string_view(), otherUserName, contactType, std::move(callback));
}

void User::AddContact(std::int64_t otherId, eContactType contactType, ResultCallback callback) {
    AddContact(std::to_string(otherId), std::string_view(), contactType, std::move(callback));
}

// A null profile becomes an empty id, which the full overload answers with "No user".
void User::AddContact(const ProfilePtr& other, eContactType contactType, ResultCallback callback) {
    AddContact(other ? other->id() : std::string(), std::string_view(), contactType, std::move(callback));
}

// Follows the same checks and the same choice between id and name as AddContact, but sends no
// state, so the relation is removed whatever its kind.
void User::RemoveContact(std::string_view otherId, std::string_view otherUserName, ResultCallback callback) {
    VornaCall::RequireInitialized();
    auto local = VornaManager::localUser();
    if (!local || local->id() != id()) throw ExceptionOnlyLocalUser();
    if (otherId.empty() && otherUserName.empty()) {
        if (callback) callback(false, "No user");
        return;
    }
    auto form = VornaCall::Form("delete");
    if (!otherId.empty())
        form.AddField("Id", otherId);
    else
        form.AddField("Username", otherUserName);
    VornaCall::Post("contacts.php", form, plainReply(std::move(callback)));
}

void User::RemoveContact(std::string_view otherUserName, ResultCallback callback) {
    RemoveContact(std::string_view(), otherUserName, std::move(callback));
}

void User::RemoveContact(std::int64_t otherId, ResultCallback callback) {
    RemoveContact(std::to_string(otherId), std::string_view(), std::move(callback));
}

// A null profile ends as "No user" in the full overload, without a request.
void User::RemoveContact(const ProfilePtr& other, ResultCallback callback) {
    RemoveContact(other ? other->id() : std::string(), std::string_view(), std::move(callback));
}

}  // namespace online
