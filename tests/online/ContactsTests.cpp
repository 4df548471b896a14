// The contacts on "contacts.php" (list, check, save, delete) against the real service.
#include <gtest/gtest.h>

#include "OnlineServiceFixture.h"
#include "online/VornaReply.h"

using namespace online;

namespace {

// Runs against three accounts, with ann as the local user at the start of each test. Contact
// changes go through the local user, so a test that needs the other side logs in as that account
// first. In these tests the states travel as numbers: -1 pending request, 0 friend, 1 request, 2
// ignore.
class ContactsTest : public OnlineServiceFixture {
protected:
    void SetUp() override {
        OnlineServiceFixture::SetUp();
        // The order matters: a login replaces the local user, so the last name in the list is the
        // one the tests act as.
        for (const char* name : {"cat", "bob", "ann"}) ids[name] = LogIn(name)->idLong();  // ann stays logged in
    }
    // A template, because the contact lists and other user lists may hold different pointer types.
    // The order is kept, and null entries are not expected.
    template <class P>
    static std::vector<std::string> Names(const std::vector<P>& users) {
        std::vector<std::string> names;
        for (auto& u : users) names.push_back(u->userName());
        return names;
    }
    using Check = std::tuple<bool, std::string, std::optional<eContactType>, UserPtr>;
    // Turns the callback into a tuple that can be unpacked. The error is held by value, so it
    // stays valid after the callback returns. The text in who may be a user name or an id.
    Check GetContact(const UserPtr& user, const std::string& who) {
        return Await<bool, const std::string&, std::optional<eContactType>, UserPtr>(
            [&](auto cb) { user->GetContact(who, cb); });
    }
    // The lookup inserts 0 for a name it does not know, so pass one of the three names from SetUp.
    std::string Id(const char* name) { return std::to_string(ids[name]); }

    std::map<std::string, std::int64_t> ids;
};

}  // namespace

// Friendship takes two saves: the first leaves a request that ann sees as pending and bob sees as
// received, and the same call from bob's side completes it.
TEST_F(ContactsTest, ARequestAcceptedMakesFriendsOnBothSides) {
    auto ann = VornaManager::localUser();
    auto [ok, error] = AwaitResult([&](auto cb) { ann->AddContact("bob", eContactType::Friend, cb); });
    ASSERT_TRUE(ok) << error;
    // A target given by name travels as Username, while one given by number travels as Id, as
    // bob's answer further down shows.
    EXPECT_EQ(Last("contacts.php", "save").Fields(),
              (Fields{{"action", "save"}, {"Username", "bob"}, {"State", "0"}}));

    EXPECT_TRUE(AwaitFlag([&](auto cb) { ann->LoadFriends(eContactType::PendingRequest, cb); }));
    EXPECT_EQ(Last("contacts.php", "list").Fields(), (Fields{{"action", "list"}, {"Id", Id("ann")}, {"State", "-1"}}));
    EXPECT_EQ(Names(ann->pendingRequests()), std::vector<std::string>{"bob"});

    // From here bob is the local user, and the lists are loaded through his object instead of
    // ann's.
    auto bob = LogIn("bob");
    EXPECT_TRUE(AwaitFlag([&](auto cb) { bob->LoadFriends(eContactType::Request, cb); }));
    EXPECT_EQ(Names(bob->requests()), std::vector<std::string>{"ann"});
    std::tie(ok, error) = AwaitResult([&](auto cb) { bob->AddContact(ids["ann"], eContactType::Friend, cb); });
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(Last("contacts.php", "save").Fields(), (Fields{{"action", "save"}, {"Id", Id("ann")}, {"State", "0"}}));

    // Without a state, the call asks for friends, which is state 0 in the request.
    EXPECT_TRUE(AwaitFlag([&](auto cb) { bob->LoadFriends(cb); }));
    EXPECT_EQ(Last("contacts.php", "list").Fields(), (Fields{{"action", "list"}, {"Id", Id("bob")}, {"State", "0"}}));
    ASSERT_EQ(Names(bob->friends()), std::vector<std::string>{"ann"});
    EXPECT_TRUE(bob->friends()[0]->isFriend());

    auto [found, checkError, state, user] = GetContact(bob, "ann");
    EXPECT_TRUE(found) << checkError;
    EXPECT_EQ(state, eContactType::Friend);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->idLong(), ids["ann"]);
    // The check puts whatever text it was given into the Id field, even a user name.
    EXPECT_EQ(Last("contacts.php", "check").Fields(), (Fields{{"action", "check"}, {"Id", "ann"}}));
}

TEST_F(ContactsTest, CheckPassesNoStateForAPendingRequestAndIgnoreForTwo) {
    auto ann = VornaManager::localUser();
    AwaitResult([&](auto cb) { ann->AddContact(ids["cat"], eContactType::Friend, cb); });
    // A user object that knows nothing but its id is enough as a target, and the id is what gets
    // sent.
    AwaitResult([&](auto cb) { ann->AddContact(std::make_shared<User>(R"({"Id":)" + Id("bob") + "}"),
                                               eContactType::Ignore, cb); });
    EXPECT_EQ(Last("contacts.php", "save").Fields(), (Fields{{"action", "save"}, {"Id", Id("bob")}, {"State", "2"}}));

    // Success with an empty state means that the relation exists but still waits, so callers must
    // not read the empty optional as a failure. An unknown user, below, gives false with an error
    // and no user.
    auto [ok, error, state, user] = GetContact(ann, Id("cat"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(state, std::nullopt);  // -1, a request of ann's own that waits
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userName(), "cat");
    std::tie(ok, error, state, user) = GetContact(ann, "bob");
    EXPECT_EQ(state, eContactType::Ignore);

    std::tie(ok, error, state, user) = GetContact(ann, "nobody");
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "User not found");
    EXPECT_FALSE(user);
}

TEST_F(ContactsTest, CheckReadsTheUserGivenAsObjectOrAsText) {
    // The first value is a plain JSON object, the second the same object packed into a JSON
    // string. Success and State are also given as text in this reply, and both forms must read
    // alike.
    for (const char* userValue : {R"({"Id":12,"Username":"zed"})", R"("{\"Id\":12,\"Username\":\"zed\"}")"}) {
        std::string reply = std::string(R"({"success":"True","message":{"State":"1","User":)") + userValue + "}}";
        // Returning nullopt lets other actions through to the service. The reply is captured by
        // value because the handler stays installed after this pass of the loop has ended.
        relay->SetOverride([reply](const ServiceRelay::Received& r) -> std::optional<std::string> {
            if (r.action != "check") return std::nullopt;
            return reply;
        });
        auto [ok, error, state, user] = GetContact(VornaManager::localUser(), "zed");
        EXPECT_TRUE(ok) << userValue;
        EXPECT_EQ(state, eContactType::Request);
        ASSERT_TRUE(user);
        EXPECT_EQ(user->idLong(), 12);
        EXPECT_EQ(user->userName(), "zed");
    }
}

TEST_F(ContactsTest, RemoveContactClearsTheRelation) {
    auto ann = VornaManager::localUser();
    AwaitResult([&](auto cb) { ann->AddContact("cat", eContactType::Friend, cb); });
    auto [ok, error] = AwaitResult([&](auto cb) { ann->RemoveContact("cat", cb); });
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(Last("contacts.php", "delete").Fields(), (Fields{{"action", "delete"}, {"Username", "cat"}}));
    // The relation is already gone by now, so this second removal checks just the request that a
    // numeric id produces.
    std::tie(ok, error) = AwaitResult([&](auto cb) { ann->RemoveContact(ids["cat"], cb); });
    EXPECT_EQ(Last("contacts.php", "delete").Fields(), (Fields{{"action", "delete"}, {"Id", Id("cat")}}));
    // The list is fetched again, so the empty result comes from the service and not from a local
    // edit.
    EXPECT_TRUE(AwaitFlag([&](auto cb) { ann->LoadFriends(eContactType::PendingRequest, cb); }));
    EXPECT_TRUE(ann->pendingRequests().empty());
}

TEST_F(ContactsTest, LoadFriendsEmptiesTheArrayAtOnceAndAnswersFalseForAReplyWithoutResults) {
    auto ann = VornaManager::localUser();
    // One entry is loaded first, as emptying the array would prove nothing if it had been empty
    // before.
    AwaitResult([&](auto cb) { ann->AddContact("cat", eContactType::Friend, cb); });
    ASSERT_TRUE(AwaitFlag([&](auto cb) { ann->LoadFriends(eContactType::PendingRequest, cb); }));
    ASSERT_EQ(ann->pendingRequests().size(), 1u);

    // The reply claims success and a total of 1 but carries no results, which must count as a
    // failed load.
    relay->SetOverride([](const ServiceRelay::Received& r) -> std::optional<std::string> {
        if (r.action != "list") return std::nullopt;
        return R"({"success":true,"total":1,"pages":1})";
    });
    std::optional<bool> answer;
    ann->LoadFriends(eContactType::PendingRequest, [&](bool ok) { answer = ok; });
    // No frame has run since the call, so the old entries are dropped when the request is made and
    // not when the reply arrives. They do not come back after the failure either.
    EXPECT_TRUE(ann->pendingRequests().empty());
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    EXPECT_TRUE(ann->pendingRequests().empty());
}

TEST_F(ContactsTest, ChangesNeedTheLocalUserAndATarget) {
    auto bob = std::make_shared<User>(R"({"Id":)" + Id("bob") + R"(,"Username":"bob"})");
    size_t before = relay->AllRequests().size();
    // The error is caught by hand to compare its text as well as its type.
    try {
        bob->AddContact("cat", eContactType::Friend, {});
        FAIL() << "no error";
    } catch (const VornaException& e) {
        EXPECT_STREQ(e.what(), "This method works only on localUser");
    }
    EXPECT_THROW(bob->RemoveContact("cat", {}), VornaException);

    auto ann = VornaManager::localUser();
    std::optional<std::pair<bool, std::string>> got;
    // A missing target is reported through the callback, unlike a wrong user, which throws. The
    // callback runs before the call returns, so the result is checked without running frames.
    ann->AddContact("", "", eContactType::Friend, [&](bool ok, const std::string& e) { got.emplace(ok, e); });
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, std::make_pair(false, std::string("No user")));
    // Cleared so that an answer left from the previous call cannot satisfy the next check.
    got.reset();
    ann->RemoveContact(ProfilePtr(), [&](bool ok, const std::string& e) { got.emplace(ok, e); });
    EXPECT_EQ(*got, std::make_pair(false, std::string("No user")));
    got.reset();
    ann->GetContact("", [&](bool ok, const std::string& e, std::optional<eContactType>, UserPtr) { got.emplace(ok, e); });
    EXPECT_EQ(*got, std::make_pair(false, std::string("Missing user Id or Username")));
    // Gives a request that was queued by mistake time to go out before the count is compared.
    engine::Runtime::RunFrames(30);
    EXPECT_EQ(relay->AllRequests().size(), before);
}

TEST_F(ContactsTest, ASecondAccountCannotReadOrChangeTheFirstOnesContacts) {
    auto ann = VornaManager::localUser();
    AwaitResult([&](auto cb) { ann->AddContact("cat", eContactType::Friend, cb); });

    // bob, on the same device after ann: ann's lists are refused, and changes name only bob's own relations.
    auto bob = LogIn("bob");
    // Carries ann's id but is not the session's user, so loading her list answers false while a
    // change throws.
    auto annSeenByBob = std::make_shared<User>(R"({"Id":)" + Id("ann") + "}");
    EXPECT_FALSE(AwaitFlag([&](auto cb) { annSeenByBob->LoadFriends(eContactType::PendingRequest, cb); }));
    EXPECT_TRUE(annSeenByBob->pendingRequests().empty());
    EXPECT_THROW(annSeenByBob->RemoveContact("cat", {}), VornaException);
    // Succeeds although bob has no relation with cat. The last check of the test shows that ann's
    // own request to cat is untouched.
    auto [ok, error] = AwaitResult([&](auto cb) { bob->RemoveContact("cat", cb); });
    EXPECT_TRUE(ok) << error;

    // Logged out, the session has no account to change.
    LogOut();
    auto nobody = VornaManager::localUser();
    // With no session the local user object can still be called, and the refusal arrives as an
    // error in the callback and not as an exception.
    std::tie(ok, error) = AwaitResult([&](auto cb) { nobody->AddContact("cat", eContactType::Ignore, cb); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "Not logged in");

    // Only ann's own session can load her list, so she logs in again to show that her request
    // survived.
    ann = LogIn("ann");
    EXPECT_TRUE(AwaitFlag([&](auto cb) { ann->LoadFriends(eContactType::PendingRequest, cb); }));
    EXPECT_EQ(Names(ann->pendingRequests()), std::vector<std::string>{"cat"});
}
