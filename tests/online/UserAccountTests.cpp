/*
 * Runs the account operations of User and of the platform object against a fake service and checks
 * three things: the callback's result, the fields sent, and what is left in the local user and the
 * credential store. SetUp completes the handshake, so a test starts with a ready client. A test
 * then registers canned replies with Reply, starts an operation through Call, which runs the
 * client until the callback has come, and reads the recorded request back with Last and Fields.
 * The reply has to be registered before the operation starts.
 */
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "FakeVornaService.h"
#include "online/VornaException.h"

using namespace online;
using Answer = FakeVornaService::Answer;
using Names = std::vector<std::string>;

namespace {

class UserAccountTest : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        manager = MakeManager(fake.root(), "app", "secret-value");
        ASSERT_TRUE(RunHandshake());
    }
    // The service's thread answers from its own copy of the replies, so a request still in flight never reads
    // the fixture's table while the test changes it or tears it down.
    void Reply(const std::string& action, std::string body) {
        // The table adds up over a test: a second Reply for the same action replaces the first,
        // while replies for other actions stay. The whole table is handed over again each time.
        replies[action] = std::move(body);
        fake.SetResponder([table = replies](const FakeVornaService::Received& r) -> std::optional<Answer> {
            auto it = table.find(r.action);
            if (it == table.end()) return std::nullopt;
            return Answer{it->second};
        });
    }
    // Runs `start` with a callback and waits for its answer.
    std::pair<bool, std::string> Call(const std::function<void(User::ResultCallback)>& start) {
        // If no answer comes in time, the expectation fails and the caller gets false with "no
        // answer", so its own checks still run on a real value.
        std::optional<std::pair<bool, std::string>> got;
        start([&](bool ok, const std::string& error) { got.emplace(ok, error); });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); }));
        return got.value_or(std::make_pair(false, std::string("no answer")));
    }
    // Takes the newest request, so a test that repeats an action sees its latest fields. With no
    // request at all the expectation fails and an empty record is returned instead of reading the
    // back of an empty list.
    FakeVornaService::Received Last(const std::string& action) {
        auto all = fake.ReceivedAction(action);
        EXPECT_FALSE(all.empty()) << action;
        return all.empty() ? FakeVornaService::Received{} : all.back();
    }
    // Needs a request with at least three data names, since the copy starts at the fourth. The
    // order is kept, so comparisons check the order of the fields as well as their presence.
    static Names Fields(const FakeVornaService::Received& r) {
        Names names = r.DataNames();
        return Names(names.begin() + 3, names.end());  // after app_id, app_secret, sig_time
    }

    FakeVornaService fake;
    VornaManager* manager = nullptr;
    std::map<std::string, std::string> replies;
};

// The message is a string that holds JSON of its own, which is why its quotes are escaped: the
// reply is parsed first, then the record inside it. The name is "Ann" where the tests type "ann",
// which shows which of the two is kept.
const char* AnnRecord = R"({"success":true,"message":"{\"Id\":7,\"Username\":\"Ann\",\"GUID\":\"g7\",\"CustomData\":{\"ticket\":10}}"})";

}  // namespace

TEST_F(UserAccountTest, LoginMarksTheUserAuthenticatedLocalAndRemembered) {
    manager->rememberCredentials = true;
    Reply("login", AnnRecord);
    auto user = std::make_shared<User>();
    user->setUserName("ann");
    auto [ok, error] = Call([&](auto cb) { user->Authenticate("pw", cb); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(user->authenticated());
    EXPECT_EQ(user->idLong(), 7);
    EXPECT_EQ(VornaManager::localUser(), user);
    EXPECT_EQ(user->customData->Find("ticket")->ToText(), "10");
    auto sent = Last("login");
    EXPECT_EQ(Fields(sent), (Names{"action", "Username", "Password"}));
    EXPECT_EQ(sent.Data("Username"), "ann");
    // The service receives the MD5 digest, not the typed password. The same digest is what gets
    // stored below, so a later automatic login can send it without knowing the password.
    EXPECT_EQ(sent.Data("Password"), VornaManager::EncryptMD5("pw"));
    EXPECT_EQ(engine::CredentialStore::Get("LoginUsername"), "Ann");  // the name as the reply set it
    EXPECT_EQ(engine::CredentialStore::Get("LoginPassword"), VornaManager::EncryptMD5("pw"));
    EXPECT_FALSE(engine::Prefs::HasKey("LoginPassword"));
}

TEST_F(UserAccountTest, LoginTypeReplies) {
    // The columns ok and error are what the callback gets; authenticated is the user's state
    // afterwards. The two can differ: success without a readable record reports true, yet leaves
    // the user unauthenticated in the case that has no message. The text "TRUE" counts as success
    // in any letter case shown here, but the number 1 does not, and its message is then handed on
    // as the error.
    struct Case {
        const char* reply;
        bool ok;
        const char* error;
        bool authenticated;
    };
    const Case cases[] = {
        {R"({"success":"TRUE","message":"{\"Id\":3}"})", true, "", true},
        {R"({"success":1,"message":"{\"Id\":3}"})", false, "{\"Id\":3}", false},
        {R"({"success":false,"message":"Invalid username or password"})", false, "Invalid username or password", false},
        {R"({"success":true})", true, "", false},
        {R"({"success":true,"message":{"Id":3}})", true, "", true},  // a nested object is not read
        {"not json", false, "", false},
    };
    for (auto& c : cases) {
        Reply("login", c.reply);
        auto user = std::make_shared<User>();
        auto [ok, error] = Call([&](auto cb) { user->Authenticate("pw", cb); });
        EXPECT_EQ(ok, c.ok) << c.reply;
        EXPECT_EQ(error, c.error) << c.reply;
        EXPECT_EQ(user->authenticated(), c.authenticated) << c.reply;
        // The expected id comes from the reply's own text: 3 if the message is a string that
        // starts with a brace and the login succeeded, else 0. The reply with success 1 has such a
        // string but ok is false, so 0; the nested object has no quote before its brace, so 0 as
        // well.
        EXPECT_EQ(user->idLong(), std::string(c.reply).find("\"message\":\"{") != std::string::npos && c.ok ? 3 : 0)
            << c.reply;
    }
    EXPECT_FALSE(engine::CredentialStore::Get("LoginUsername"));  // remembering is off
}

// A refused login is not rolled back: the local user keeps the name it was given at the start,
// with id 0 and no authentication.
TEST_F(UserAccountTest, FailedPlatformLoginLeavesANamedUnauthenticatedLocalUser) {
    Reply("login", R"({"success":false,"message":"Invalid username or password"})");
    std::optional<std::pair<bool, std::string>> got;
    VornaManager::platform()->Authenticate("device-1", "pw", [&](bool ok, const std::string& e) { got.emplace(ok, e); });
    EXPECT_EQ(VornaManager::localUser()->userName(), "device-1");  // at once, before any reply
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->first);
    EXPECT_EQ(got->second, "Invalid username or password");
    auto local = VornaManager::localUser();
    EXPECT_FALSE(local->authenticated());
    EXPECT_EQ(local->userName(), "device-1");
    EXPECT_EQ(local->idLong(), 0);
}

// The same Update call sends "create" for a new user and "update" once the reply has given that
// user Id 11.
TEST_F(UserAccountTest, UpdateCreatesOrSavesWithTheFieldsInOrder) {
    Reply("create", R"({"success":true,"message":"{\"Id\":11,\"Username\":\"bob\",\"CustomData\":{\"ticket\":10}}"})");
    auto user = std::make_shared<User>();
    user->setUserName("bob");
    user->password = "pw";
    user->customData->Set("ticket", 10);
    auto [ok, error] = Call([&](auto cb) { user->Update(cb); });
    EXPECT_TRUE(ok) << error;
    auto created = Last("create");
    // Email is still empty here and is left out, while the untouched AppCustomData is sent as an
    // empty object.
    EXPECT_EQ(Fields(created), (Names{"action", "Password", "Username", "CustomData", "AppCustomData"}));
    EXPECT_EQ(created.Data("Password"), VornaManager::EncryptMD5("pw"));
    EXPECT_EQ(created.Data("CustomData"), "{\"ticket\":10}");
    EXPECT_EQ(created.Data("AppCustomData"), "{}");
    EXPECT_EQ(user->idLong(), 11);
    EXPECT_FALSE(user->authenticated());  // a created account is not logged in
    EXPECT_NE(VornaManager::localUser(), user);

    Reply("update", R"({"success":true,"message":"{\"Id\":11,\"CustomData\":{\"ticket\":9}}"})");
    user->email = "b@c.d";
    user->customData->Set("ticket", 9);
    std::tie(ok, error) = Call([&](auto cb) { user->Update(cb); });
    EXPECT_TRUE(ok);
    auto updated = Last("update");
    // Id and Email now appear. Password does not, although the user was created with one.
    EXPECT_EQ(Fields(updated), (Names{"action", "Id", "Username", "Email", "CustomData", "AppCustomData"}));
    EXPECT_EQ(updated.Data("Id"), "11");

    // This replaces the earlier "update" reply. A refusal must leave the user's own values alone,
    // so the ticket is still 9 afterwards.
    Reply("update", R"({"success":false,"message":"Not logged in"})");
    std::tie(ok, error) = Call([&](auto cb) { user->Update(cb); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "Not logged in");
    EXPECT_EQ(user->customData->Find("ticket")->ToText(), "9");
}

TEST_F(UserAccountTest, UpdateRefusesCustomDataThatCannotBeWritten) {
    auto user = std::make_shared<User>();
    // JSON has no way to write NaN, so the table cannot be turned into text. The request count
    // taken before and after shows that the refusal comes from the client without asking the
    // service.
    user->customData->Set("ticket", std::nan(""));
    auto before = fake.received().size();
    auto [ok, error] = Call([&](auto cb) { user->Update(cb); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "Custom data cannot be written as JSON");
    EXPECT_EQ(fake.received().size(), before);
}

TEST_F(UserAccountTest, OtherOperationsSendTheirFields) {
    Reply("reset_pwd", R"({"success":true,"message":"sent"})");
    Reply("exists", R"({"success":true,"message":"true"})");
    Reply("change_pwd", R"({"success":true,"message":"Password changed"})");
    Reply("delete", R"({"success":false,"message":"Invalid username or password"})");

    // An id of 0 and an empty name count as not given, so the request carries the action alone.
    // The reply's "sent" is not passed on: the callback gets an empty text on success.
    EXPECT_EQ(Call([](auto cb) { User::ResetPassword(0, "", cb); }), std::make_pair(true, std::string()));
    EXPECT_EQ(Fields(Last("reset_pwd")), (Names{"action"}));
    // The typed arguments choose the overloads that take a single id or a single name.
    Call([](auto cb) { User::ResetPassword(std::int64_t{4}, cb); });
    EXPECT_EQ(Fields(Last("reset_pwd")), (Names{"action", "Id"}));
    Call([](auto cb) { User::ResetPassword(std::string_view("ann"), cb); });
    EXPECT_EQ(Last("reset_pwd").Data("Username"), "ann");

    EXPECT_EQ(Call([](auto cb) { User::Exists("ann", "", cb); }), std::make_pair(true, std::string()));
    EXPECT_EQ(Fields(Last("exists")), (Names{"action", "Username"}));

    // Unlike the reset and the existence check, this operation hands the service's message on when
    // it succeeds. Of the id 3 and the name "ann", the id is sent and the name is dropped.
    EXPECT_EQ(Call([](auto cb) { User::ChangePassword(3, "ann", "code-1", "new", cb); }),
              std::make_pair(true, std::string("Password changed")));
    EXPECT_EQ(Fields(Last("change_pwd")), (Names{"action", "Password", "Id", "Code"}));

    // With an authenticated local user whose id is the 3 given in the call, the request needs
    // neither Id nor Code and carries just the new password.
    auto me = std::make_shared<User>(true);
    me->FromJson(R"({"Id":3})");
    VornaManager::platform()->SetLocalUser(me);
    Call([](auto cb) { User::ChangePassword(3, "", "", "new", cb); });
    EXPECT_EQ(Fields(Last("change_pwd")), (Names{"action", "Password"}));

    EXPECT_EQ(Call([](auto cb) { User::Delete("ann", "pw", cb); }),
              std::make_pair(false, std::string("Invalid username or password")));
    EXPECT_EQ(Fields(Last("delete")), (Names{"action", "Username", "Password"}));
}

TEST_F(UserAccountTest, OnlyTheLocalUserLinks) {
    // Both link calls throw at once instead of reporting through the callback, so null callbacks
    // will do here. FAIL() catches the case where nothing is thrown.
    auto stranger = std::make_shared<User>(R"({"Id":99})");
    try {
        stranger->LinkPlatform("k", "i", nullptr);
        FAIL();
    } catch (const VornaException& e) {
        EXPECT_STREQ(e.what(), "This method works only on localUser");
    }
    EXPECT_THROW(stranger->LinkAccount("a", "b", nullptr), VornaException);
}

TEST_F(UserAccountTest, PlatformLoginMakesANewLocalUserFromTheFactory) {
    // A type of its own lets the cast below prove that the local user came from the factory. In
    // contrast to a login by name, the calling user does not become the local one; both end up
    // authenticated.
    struct GameUser : User {};
    Reply("login_platform", AnnRecord);
    auto user = std::make_shared<User>();
    auto [ok, error] = Call([&](auto cb) {
        user->AuthenticatePlatform("GameCenter", "gc-1", cb, [] { return std::make_shared<GameUser>(); });
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(user->authenticated());
    auto local = VornaManager::localUser();
    EXPECT_NE(local, user);
    EXPECT_TRUE(dynamic_cast<GameUser*>(local.get()));
    EXPECT_TRUE(local->authenticated());
    EXPECT_EQ(local->idLong(), 7);
    EXPECT_EQ(Fields(Last("login_platform")), (Names{"action", "PlatformKey", "PlatformId"}));

    // The game services' server code goes along as the proof the service asks for.
    Call([&](auto cb) { user->AuthenticatePlatform("GameCenter", "gc-1", "4/code.sig", cb); });
    EXPECT_EQ(Fields(Last("login_platform")), (Names{"action", "PlatformKey", "PlatformId", "ServerCode"}));
}

TEST_F(UserAccountTest, RememberedLoginMovesOutOfThePlainPreferences) {
    // With nothing stored, the callback still comes, with an error, and no login request is sent.
    EXPECT_EQ(Call([](auto cb) { User::AutoLogin(cb); }), std::make_pair(false, std::string("Invalid auto-login credentials")));
    EXPECT_TRUE(fake.ReceivedAction("login").empty());

    engine::Prefs::SetString("LoginUsername", "old-name");
    engine::Prefs::SetString("LoginPassword", "0123456789abcdef0123456789abcdef");
    std::string name, digest;
    // This call does more than look: it returns the pair found in the plain preferences, stores
    // the password in the credential store and removes both keys from the preferences.
    EXPECT_TRUE(User::CanAutoLogin(name, digest));
    EXPECT_EQ(name, "old-name");
    EXPECT_FALSE(engine::Prefs::HasKey("LoginUsername"));
    EXPECT_FALSE(engine::Prefs::HasKey("LoginPassword"));
    // The check is repeated after a reload, to see that the removed password does not come back.
    engine::Prefs::Reload();
    EXPECT_FALSE(engine::Prefs::HasKey("LoginPassword"));
    EXPECT_EQ(engine::CredentialStore::Get("LoginPassword"), "0123456789abcdef0123456789abcdef");

    Reply("login", AnnRecord);
    auto [ok, error] = Call([](auto cb) { User::AutoLogin(cb); });
    EXPECT_TRUE(ok);
    auto sent = Last("login");
    EXPECT_EQ(sent.Data("Username"), "old-name");
    EXPECT_EQ(sent.Data("Password"), "0123456789abcdef0123456789abcdef");  // sent as stored
    EXPECT_EQ(VornaManager::localUser()->idLong(), 7);
}

TEST_F(UserAccountTest, GuestCreationIsRememberedWithItsSecret) {
    manager->rememberCredentials = true;
    // The secret stands beside the message, not inside the user's record. It is kept unchanged and
    // comes back from CanAutoLogin in the place where a login by password has its digest.
    Reply("create_guest",
          R"({"success":true,"message":"{\"Id\":8,\"Username\":\"Guest8\"}","secret":"5ec7e75ec7e75ec7"})");
    auto [ok, error] = Call([](auto cb) { std::make_shared<User>()->CreateGuest(cb); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Fields(Last("create_guest")), (Names{"action"}));
    std::string name, digest;
    EXPECT_TRUE(User::CanAutoLogin(name, digest));
    EXPECT_EQ(name, "Guest8");
    EXPECT_EQ(digest, "5ec7e75ec7e75ec7");
    Reply("login", R"({"success":true,"message":"{\"Id\":8}"})");
    Call([](auto cb) { User::AutoLogin(cb); });
    EXPECT_EQ(Last("login").Data("Password"), "5ec7e75ec7e75ec7") << "the secret goes as it was given";
}

TEST_F(UserAccountTest, LogoutReplacesTheLocalUserFirst) {
    auto me = std::make_shared<User>(true);
    VornaManager::platform()->SetLocalUser(me);
    bool done = false;
    VornaManager::platform()->Logout([&] { done = true; });
    // These checks stand before RunUntil on purpose: the local user must already be a new,
    // unauthenticated one when Logout returns, whether or not the service has answered.
    EXPECT_NE(VornaManager::localUser(), me);
    EXPECT_FALSE(VornaManager::localUser()->authenticated());
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_EQ(Fields(Last("logout")), (Names{"action"}));
}
