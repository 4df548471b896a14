// The directory operations of User on "users.php": load by ids or names, search, random and platform search.
#include "engine/core/Log.h"
#include "online/MiniJsonExtensions.h"
#include "online/User.h"
#include "online/VornaCall.h"
#include "online/VornaNumbers.h"
#include "online/VornaReply.h"

namespace online {
namespace {

// Finds users and returns them as new objects or copies them into existing ones. The Load
// overloads for ids and names turn their input into a comma-separated list and meet in loadUsers;
// those for a single user wrap the callback in firstUser, and those that refresh objects copy the
// result with FromUser. Search, Random and LoadPlatform send their own forms, and their replies go
// through ReadList and readUsers. Users come from makeUser, which gives a plain User when the
// factory is empty or returns null.
UserPtr makeUser(const UserFactory& factory) {
    auto user = factory ? factory() : nullptr;
    return user ? user : std::make_shared<User>();
}

// One user per element of a "results" array, in order; an element that is not an object gives an empty user.
std::vector<UserPtr> readUsers(const JsonValue* results, const UserFactory& factory) {
    std::vector<UserPtr> users;
    // A missing or non-list value gives no users and no error, so callers may pass the result of
    // Find directly.
    if (!results || !results->isList()) return users;
    for (const JsonValue& element : *results->list()) {
        auto user = makeUser(factory);
        if (element.isTable()) user->FromHashtable(*element.table());
        users.push_back(std::move(user));
    }
    return users;
}

// The comma goes in only once there is text before it: "7" and "12" give "7,12", and an empty
// vector gives an empty string.
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
    return out;
}

// A list reply that must hold `listMember`: the users of its "results", or none with the error.
VornaManager::Callback usersReply(std::string_view listMember, User::UsersCallback callback, UserFactory factory) {
    // The handler keeps listMember as a view, so the text behind it must outlive the request. The
    // callers pass string literals, which do.
    return [listMember, callback, factory](const std::string& text, const std::string& transportError) {
        std::string error;
        auto reply = VornaReply::ReadList(text, transportError, listMember, error);
        auto users = error.empty() ? readUsers(reply.Find("results"), factory) : std::vector<UserPtr>();
        if (callback) callback(std::move(users), error);
    };
}

// "load": a refusal passes its reason on; "message" holds the JSON text of an array of records.
void loadUsers(std::string_view field, const std::string& list, User::UsersCallback callback) {
    VornaCall::RequireInitialized();
    auto form = VornaCall::Form("load");
    form.AddField(field, list);
    VornaCall::Post("users.php", form, [callback](const std::string& text, const std::string& transportError) {
        std::vector<UserPtr> users;
        std::string error = transportError;
        if (error.empty()) {
            auto reply = VornaReply::Read(text);
            // The records are parsed only from a successful reply with a message; in the other
            // cases the null pointer leads to the error branch below.
            auto records = reply.success && reply.message ? MiniJsonExtensions::arrayListFromJson(*reply.message)
                                                          : nullptr;
            if (records) {
                JsonValue results(records);
                // The empty factory makes these plain User objects.
                users = readUsers(&results, {});
            } else {
                // A refusal without a reason, or with an empty one, is reported as InvalidReply.
                error = reply.message && !reply.message->empty() ? *reply.message : std::string(VornaReply::InvalidReply);
            }
        }
        if (callback) callback(std::move(users), error);
    });
}

User::UsersCallback firstUser(User::UserCallback callback) {
    // Reduces a list to its first user, or null when nothing was found; the error text passes
    // through unchanged.
    return [callback](std::vector<UserPtr> users, const std::string& error) {
        if (callback) callback(users.empty() ? nullptr : users.front(), error);
    };
}

}  // namespace

void User::Load(const std::vector<std::int64_t>& ids, UsersCallback callback) {
    std::vector<std::string> texts;
    for (auto id : ids) texts.push_back(std::to_string(id));
    loadUsers("Ids", joined(texts), std::move(callback));
}

void User::Load(const std::vector<std::string>& userNames, UsersCallback callback) {
    loadUsers("Usernames", joined(userNames), std::move(callback));
}

// Sends a list of one id, so a single user takes the same path and gives the same errors as
// several.
void User::Load(std::int64_t id, UserCallback callback) {
    Load(std::vector<std::int64_t>{id}, firstUser(std::move(callback)));
}

void User::Load(std::string_view userName, UserCallback callback) {
    Load(std::vector<std::string>{std::string(userName)}, firstUser(std::move(callback)));
}

void User::Load(std::function<void(bool)> callback) {
    auto self = std::static_pointer_cast<User>(shared_from_this());
    // The loaded user is a separate object whose data is copied into this one, so pointers to this
    // user stay valid. If nothing was found, this user is left unchanged.
    Load(_id, [self, callback](UserPtr user, const std::string&) {
        if (user) self->FromUser(*user);
        if (callback) callback(user != nullptr);
    });
}

void User::Load(const std::vector<UserPtr>& users, std::function<void(bool)> callback) {
    VornaCall::RequireInitialized();
    // An empty list counts as success and sends nothing.
    if (users.empty()) {
        if (callback) callback(true);
        return;
    }
    std::vector<std::int64_t> ids;
    // Null entries are skipped here and again when the replies are matched.
    for (const auto& user : users)
        if (user) ids.push_back(user->_id);
    // The handler captures its own copy of the vector, so the shared pointers keep the users alive
    // until the reply.
    Load(ids, [users, callback](std::vector<UserPtr> loaded, const std::string&) {
        // Matches by id and not by position, so the reply may come in another order or lack some
        // users. Two objects with the same id are both refreshed, and users that are not in the
        // reply stay as they were.
        for (const auto& fresh : loaded)
            for (const auto& user : users)
                if (user && user->_id == fresh->_id) user->FromUser(*fresh);
        // True as soon as one user came back, even if others were missing.
        if (callback) callback(!loaded.empty());
    });
}

void User::Load(std::string_view userName, std::string_view email, const std::vector<SearchCustomData>& conditions,
                bool onlineOnly, int pageNumber, int pageSize, SearchCallback callback, const UserFactory& factory) {
    VornaCall::RequireInitialized();
    std::string conditionsText = SearchCustomData::ToJson(conditions);
    auto form = VornaCall::Form("search");
    form.AddField("Limit", std::to_string(pageSize));
    form.AddField("Page", std::to_string(pageNumber));
    // The filters are sent only when set, while the page size and number are always sent.
    if (onlineOnly) form.AddField("Online", "1");
    if (!userName.empty()) form.AddField("Username", userName);
    if (!email.empty()) form.AddField("Email", email);
    if (!conditionsText.empty()) form.AddField("CustomData", conditionsText);
    VornaCall::Post("users.php", form, [callback, factory](const std::string& text, const std::string& transportError) {
        std::string error;
        // Here "total" is the required member; if "results" is missing, readUsers simply gives no
        // users.
        auto reply = VornaReply::ReadList(text, transportError, "total", error);
        std::vector<UserPtr> users;
        // Both counts stay 0 when the request fails, so the callback does not receive leftover
        // values.
        int total = 0, pages = 0;
        if (error.empty()) {
            total = VornaNumbers::ToInt(reply.Find("total"));
            pages = VornaNumbers::ToInt(reply.Find("pages"));
            users = readUsers(reply.Find("results"), factory);
        }
        if (callback) callback(std::move(users), total, pages, error);
    });
}

void User::Random(const std::vector<SearchCustomData>& conditions, int count, UsersCallback callback,
                  const UserFactory& factory) {
    VornaCall::RequireInitialized();
    std::string conditionsText = SearchCustomData::ToJson(conditions);
    auto form = VornaCall::Form("random");
    if (!conditionsText.empty()) form.AddField("CustomData", conditionsText);
    form.AddField("Count", std::to_string(count));
    // Requires "total" in the reply, as the search does, but passes on only the users.
    VornaCall::Post("users.php", form, usersReply("total", std::move(callback), factory));
}

void User::LoadPlatform(const std::vector<std::string>& platformKeys, const std::vector<std::string>& platformIds,
                        UsersCallback callback, const UserFactory& factory) {
    VornaCall::RequireInitialized();
    // Key and id belong together by position, so arrays of different length cannot be paired; the
    // call ends with a warning and an error, and no request is sent.
    if (platformKeys.size() != platformIds.size()) {
        engine::Log::Warning("Platform Key and Id arrays must have the same length");
        if (callback) callback({}, "Platform Key and Id arrays must have the same length");
        return;
    }
    auto form = VornaCall::Form("search_platform");
    form.AddField("PlatformKeys", joined(platformKeys));
    form.AddField("PlatformIds", joined(platformIds));
    VornaCall::Post("users.php", form, usersReply("results", std::move(callback), factory));
}

}  // namespace online
