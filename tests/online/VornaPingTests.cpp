/*
 * Tests the ping that keeps a login alive, both when called by hand and when repeated on an
 * interval. A logged-in user is put in place without a login request, the fake is told what to
 * answer, and the engine runs until the callback or the expected change comes. A good answer
 * updates the local user and the session token, while a failed automatic ping replaces the user
 * with an empty one. Automatic pings depend on the interval given to the manager, and 0 turns them
 * off.
 */
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "FakeVornaService.h"

using namespace online;
using Answer = FakeVornaService::Answer;

namespace {

class VornaPingTest : public ClientFixture {
protected:
    VornaManager* Connect(float pingInterval) {
        auto* m = MakeManager(fake.root(), "app", "secret-value", pingInterval);
        EXPECT_TRUE(RunHandshake());
        return m;
    }
    void AnswerPing(std::string body) {
        // The body is captured by value because the responder outlives this call. Other actions
        // fall through to the fake's standard answers.
        fake.SetResponder([body](const FakeVornaService::Received& r) -> std::optional<Answer> {
            if (r.action == "ping") return Answer{body};
            return std::nullopt;
        });
    }
    UserPtr LogInLocally() {
        // The flag makes the user count as logged in, which a ping limited to authenticated users
        // requires.
        auto user = std::make_shared<User>(true);
        user->FromJson(R"({"Id":5,"Username":"ann","CustomData":{"ticket":4}})");
        VornaManager::platform()->SetLocalUser(user);
        return user;
    }
    // Pings once and runs until the answer; the result, or none when no callback came.
    std::optional<bool> PingOnce(bool onlyIfAuthenticated = true) {
        // An empty optional is equal to neither true nor false, so a callback that never comes
        // fails either expectation.
        std::optional<bool> result;
        VornaManager::instance()->Ping(onlyIfAuthenticated, [&](bool ok) { result = ok; });
        RunUntil([&] { return result.has_value(); }, 600);
        return result;
    }
    FakeVornaService fake;
};

}  // namespace

TEST_F(VornaPingTest, SuccessfulPingRefreshesTheLocalUserAndTakesItsToken) {
    Connect(0);
    auto user = LogInLocally();
    // The message is a string that itself holds JSON, so the record is parsed in a second step
    // after the reply.
    AnswerPing(R"({"success":true,"message":"{\"Id\":5,\"GUID\":\"account-token\",\"CustomData\":{\"ticket\":9}}"})");
    EXPECT_EQ(PingOnce(), true);
    // The same object is updated in place, so code that holds the pointer sees the new ticket
    // count.
    EXPECT_EQ(VornaManager::localUser(), user);
    EXPECT_EQ(user->customData->Find("ticket")->ToText(), "9");
    EXPECT_EQ(VornaManager::sessionToken(), "account-token");
    auto pings = fake.ReceivedAction("ping");
    ASSERT_EQ(pings.size(), 1u);
    EXPECT_EQ(pings[0].DataNames(), (std::vector<std::string>{"app_id", "app_secret", "sig_time", "action"}));
}

TEST_F(VornaPingTest, RecordsThatDoNotNameAnAccountOrATokenChangeNothing) {
    Connect(0);
    auto user = LogInLocally();
    std::string token = VornaManager::sessionToken();
    // Id 0 names no account, so neither the token nor the custom data is taken, although the ping
    // itself still succeeds.
    AnswerPing(R"({"success":true,"message":"{\"Id\":0,\"GUID\":\"other\",\"CustomData\":{}}"})");
    EXPECT_EQ(PingOnce(), true);
    EXPECT_EQ(user->customData->Find("ticket")->ToText(), "4");
    EXPECT_EQ(VornaManager::sessionToken(), token);

    // The first record has an empty GUID and the second has none; both must leave the token alone.
    // The second still brings ticket 7, so data is taken even without a token.
    for (const char* record : {R"("{\"Id\":5,\"GUID\":\"\"}")", R"("{\"Id\":5,\"CustomData\":{\"ticket\":7}}")"}) {
        AnswerPing(std::string(R"({"success":true,"message":)") + record + "}");
        EXPECT_EQ(PingOnce(), true);
        EXPECT_EQ(VornaManager::sessionToken(), token) << record;
    }
    ASSERT_TRUE(user->customData->Find("ticket"));
    EXPECT_EQ(user->customData->Find("ticket")->ToText(), "7");
}

TEST_F(VornaPingTest, PingResults) {
    Connect(0);
    EXPECT_EQ(PingOnce(true), false);  // nobody is logged in: nothing sent
    EXPECT_TRUE(fake.ReceivedAction("ping").empty());
    LogInLocally();
    // The text "true" counts as success but the number 1 does not. A missing field, a reply that
    // is no object and an empty reply all end in a callback with false.
    const std::pair<const char*, bool> cases[] = {
        {R"({"success":false,"message":"Not logged in"})", false},
        {R"({"success":"true"})", true},
        {R"({"success":1})", false},
        {R"({})", false},
        {"[true]", false},
        {"", false},
    };
    // One login serves all rows: a failed ping made by hand leaves the user logged in, or the
    // second row could not give true after the first gave false.
    for (auto& [body, expected] : cases) {
        AnswerPing(body);
        EXPECT_EQ(PingOnce(), expected) << body;
    }
}

TEST_F(VornaPingTest, NoPingBeforeTheClientIsInitialised) {
    MakeManager(fake.root(), "", "", 1.0f);
    engine::Runtime::RunFrames(1);
    bool called = false;
    // Passing false skips the login check, so the missing initialisation alone must hold this ping
    // back. The callback is dropped, not called with false.
    VornaManager::instance()->Ping(false, [&](bool) { called = true; });
    engine::Runtime::RunFor(2.0f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(fake.received().empty());
}

TEST_F(VornaPingTest, AFailedAutomaticPingEmptiesTheLocalUser) {
    Connect(1.0f);
    auto user = LogInLocally();
    AnswerPing(R"({"success":false})");
    // The wait compares pointers: the user is exchanged for a new object, and the old one is not
    // cleared in place.
    ASSERT_TRUE(RunUntil([&] { return VornaManager::localUser() != user; }));
    auto now = VornaManager::localUser();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->idLong(), 0);
    EXPECT_FALSE(now->authenticated());
    EXPECT_TRUE(now->customData->empty());
}

TEST_F(VornaPingTest, AutomaticPingWithNobodyLoggedInReplacesTheLocalUser) {
    Connect(1.0f);
    auto before = VornaManager::localUser();
    before->customData->Set("ticket", 3);
    // One and a half seconds are enough for a 1 second interval to pass. The ping fails without a
    // request because nobody is logged in, and that failure has the same effect as a refusal.
    engine::Runtime::RunFor(1.5f);
    EXPECT_NE(VornaManager::localUser(), before);
    EXPECT_TRUE(VornaManager::localUser()->customData->empty());
    EXPECT_TRUE(fake.ReceivedAction("ping").empty());
}

TEST_F(VornaPingTest, WithoutAnIntervalThereIsNoAutomaticPing) {
    Connect(0);
    auto user = LogInLocally();
    // Had a ping gone out, this refusal would have replaced the user, so the pointer check below
    // would notice it.
    AnswerPing(R"({"success":false})");
    engine::Runtime::RunFor(120.0f);
    EXPECT_EQ(VornaManager::localUser(), user);
    EXPECT_TRUE(fake.ReceivedAction("ping").empty());
}

TEST_F(VornaPingTest, OnceRepliesAreEncryptedAPlainReplyFails) {
    // Must be set before the handshake, as the client learns there whether replies will be
    // encrypted.
    fake.encryptReplies = true;
    Connect(0);
    ASSERT_TRUE(VornaManager::instance()->serverInfo()->responseEncrypted);
    LogInLocally();
    AnswerPing(R"({"success":true,"message":"{\"Id\":5,\"GUID\":\"enc-token\"}"})");
    EXPECT_EQ(PingOnce(), true);  // the fake wraps it: opened and read
    EXPECT_EQ(VornaManager::sessionToken(), "enc-token");

    // The client holds on to what the handshake told it, so a plain reply is now turned down even
    // though its content would be good.
    fake.encryptReplies = false;
    std::string error = "unset";
    auto* m = VornaManager::instance();
    auto form = m->CreateForm();
    form.AddField("action", "ping");
    // The web service is called directly because Ping passes on just a bool, and the error text is
    // wanted here.
    m->CallWebservice(m->GetUrl("server.php"), form, [&](const std::string& text, const std::string& e) {
        EXPECT_EQ(text, "");
        error = e;
    });
    ASSERT_TRUE(RunUntil([&] { return error != "unset"; }));
    EXPECT_EQ(error, "invalid reply");
    EXPECT_EQ(PingOnce(), false);
}
