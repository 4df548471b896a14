/*
 * Tests the queue that sends web requests one at a time, with a pause of half a second after each
 * callback. Requests are made through Send, the fake answers "op" actions at once and holds "slow"
 * ones back, and the engine's virtual clock gives the times to compare. The tests cover order and
 * spacing, cancelling, and the ways a request can end badly without blocking the next one. The
 * last test reads the debug lines and makes sure that no secret stands in them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ClientFixture.h"
#include "FakeVornaService.h"

using namespace online;
using Answer = FakeVornaService::Answer;

namespace {

// Virtual times at which the pipe sent each request, read from its debug lines.
class SendTimes {
public:
    SendTimes() {
        // The hook keeps a pointer to this object, so it has to be removed before the object goes.
        // Lines arrive only while the manager's logDebugInfo is on, which SetUp takes care of.
        hook_ = engine::Log::AddHook([this](const std::string& message, const std::string&, engine::LogType) {
            // A find from position 0 that returns 0 means the line starts with the prefix.
            if (message.rfind("Sending: ", 0) == 0) times.push_back(engine::Time::time());
        });
    }
    ~SendTimes() { engine::Log::RemoveHook(hook_); }
    std::vector<float> times;

private:
    int hook_;
};

class VornaRequestPipeTest : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        fake.SetResponder([this](const FakeVornaService::Received& r) -> std::optional<Answer> {
            if (r.action == "slow") {
                // Holds the reply for up to 400 times 5 ms, about two real seconds, or until
                // release is set. That keeps the request in flight while the test acts, yet cannot
                // hang the run.
                for (int i = 0; i < 400 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return Answer{"{\"success\":true,\"message\":\"late\"}"};
            }
            if (r.action.rfind("op", 0) == 0) return Answer{"{\"success\":true,\"message\":\"" + r.action + "\"}"};
            return std::nullopt;
        });
        manager = MakeManager(fake.root(), "app", "secret-value");
        manager->logDebugInfo = true;
        ASSERT_TRUE(RunHandshake());
        // Initialisation can come before the pipe is free again. Waiting here keeps the
        // handshake's last pause out of the timing of the tests.
        ASSERT_TRUE(RunUntil([this] { return !manager->isDownloading(); }));
    }
    void TearDown() override {
        // Lets a held reply finish at once, so that tearing down does not have to wait for the
        // sleep loop.
        release = true;
        ClientFixture::TearDown();
    }

    void Send(const std::string& action, VornaManager::Callback done) {
        auto form = manager->CreateForm();
        form.AddField("action", action);
        manager->CallWebservice(manager->GetUrl("users.php"), form, std::move(done));
    }

    FakeVornaService fake;
    VornaManager* manager = nullptr;
    // Atomic because the responder may read it on another thread than the one that sets it.
    std::atomic<bool> release{false};
};

}  // namespace

TEST_F(VornaRequestPipeTest, RequestsGoOutInTheOrderTheyWereMadeHalfASecondApart) {
    SendTimes sent;
    std::vector<std::pair<std::string, float>> answered;
    // All three are queued before the engine runs a frame, so their order comes from the queue
    // alone. The action is captured by value, since the loop variable changes.
    for (auto action : {"op1", "op2", "op3"})
        Send(action, [&, action](const std::string& text, const std::string& error) {
            EXPECT_EQ(error, "");
            // The fake echoes the action, which shows that each callback gets the reply to its own
            // request.
            EXPECT_NE(text.find(action), std::string::npos);
            answered.emplace_back(action, engine::Time::time());
        });
    EXPECT_TRUE(manager->isDownloading());
    ASSERT_TRUE(RunUntil([&] { return answered.size() == 3 && !manager->isDownloading(); }));

    std::vector<std::string> arrived;
    for (auto& r : fake.received())
        if (r.action.rfind("op", 0) == 0) arrived.push_back(r.action);
    EXPECT_EQ(arrived, (std::vector<std::string>{"op1", "op2", "op3"}));
    ASSERT_EQ(answered.size(), 3u);
    EXPECT_EQ(answered[0].first, "op1");
    EXPECT_EQ(answered[2].first, "op3");
    ASSERT_EQ(sent.times.size(), 3u);
    // The pause counts from the previous callback, not from the previous sending: with an answer
    // at 2.0 the next request leaves at 2.5 or later. The small term allows for float rounding.
    EXPECT_GE(sent.times[1], answered[0].second + 0.5f - 1e-4f);
    EXPECT_GE(sent.times[2], answered[1].second + 0.5f - 1e-4f);
}

TEST_F(VornaRequestPipeTest, CancelOnlyActsOnARequestInFlight) {
    manager->CancelRequest();
    // A cancel with nothing in flight must not be remembered, or it would hit the next request.
    EXPECT_FALSE(manager->isCancelling());

    std::optional<std::pair<std::string, std::string>> slow;
    Send("slow", [&](const std::string& text, const std::string& error) { slow.emplace(text, error); });
    // Two frames let the request leave the queue; the fake then holds the reply, so it is surely
    // still in flight.
    engine::Runtime::RunFrames(2);
    ASSERT_TRUE(manager->isDownloading());
    manager->CancelRequest();
    EXPECT_TRUE(manager->isCancelling());
    // CancelRequest just marks the request. The callback with the error comes in the next frame,
    // not from inside the call.
    engine::Runtime::RunFrames(1);
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->first, "");
    EXPECT_EQ(slow->second, "Request cancelled");

    // During the half second after a callback, a cancel has no effect on what follows.
    std::string nextError = "unset";
    Send("op-after", [&](const std::string&, const std::string& error) { nextError = error; });
    manager->CancelRequest();
    ASSERT_TRUE(RunUntil([&] { return nextError != "unset"; }));
    EXPECT_EQ(nextError, "");
}

TEST_F(VornaRequestPipeTest, ARoutineThatEndsEarlyFreesThePipe) {
    bool slowAnswered = false;
    Send("slow", [&](const std::string&, const std::string&) { slowAnswered = true; });
    // Both callbacks set the same flag, so the final check covers the request in flight as well as
    // the one still queued.
    Send("op-queued", [&](const std::string&, const std::string&) { slowAnswered = true; });
    engine::Runtime::RunFrames(2);
    ASSERT_TRUE(manager->isDownloading());
    manager->sceneObject()->SetActive(false);
    // Deactivating the object ends its routines, and the pipe must be free at once, without
    // another frame.
    EXPECT_FALSE(manager->isDownloading());
    manager->sceneObject()->SetActive(true);

    std::string error = "unset";
    Send("op-later", [&](const std::string&, const std::string& e) { error = e; });
    ASSERT_TRUE(RunUntil([&] { return error != "unset"; }));
    EXPECT_EQ(error, "");
    release = true;
    // The held reply can now arrive, and a second is left for a stale callback to show itself if
    // one were still attached.
    engine::Runtime::RunFor(1.0f);
    EXPECT_FALSE(slowAnswered);  // callbacks in flight never come
}

TEST_F(VornaRequestPipeTest, AThrowingCallbackStillFreesThePipe) {
    // The exception must end up in the log and not skip the step that frees the pipe, or "op-next"
    // would wait for ever.
    Send("op-throws", [](const std::string&, const std::string&) { throw std::runtime_error("callback failed"); });
    std::string error = "unset";
    Send("op-next", [&](const std::string&, const std::string& e) { error = e; });
    ASSERT_TRUE(RunUntil([&] { return error != "unset"; }));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(log.Contains("callback failed"));
}

TEST_F(VornaRequestPipeTest, TransportFailureReachesTheCallbackWithAnEmptyReply) {
    fake.SetResponder([](const FakeVornaService::Received&) -> std::optional<Answer> { return Answer{"gone", 404}; });
    std::optional<std::pair<std::string, std::string>> got;
    Send("op", [&](const std::string& text, const std::string& error) { got.emplace(text, error); });
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    // The body "gone" is not passed on: on a transport error the callback gets the status line and
    // an empty text.
    EXPECT_EQ(got->first, "");
    EXPECT_EQ(got->second, "HTTP/1.1 404 Not Found");
}

TEST_F(VornaRequestPipeTest, DebugLinesLeaveSecretsOut) {
    auto user = std::make_shared<User>(true);
    user->password = "hunter2";
    manager->SetLocalUser(user);
    std::string guid = "guid-0123456789";
    fake.SetResponder([&](const FakeVornaService::Received& r) -> std::optional<Answer> {
        if (r.action != "login") return std::nullopt;
        // The backslashes are doubled for C++ and again for JSON, because the record travels as a
        // string inside the reply.
        std::string record = "{\\\"Id\\\":5,\\\"Username\\\":\\\"ann\\\",\\\"GUID\\\":\\\"" + guid + "\\\"}";
        return Answer{"{\"success\":true,\"token\":\"" + guid + "\",\"message\":\"" + record + "\"}"};
    });
    bool done = false;
    user->setUserName("ann");
    user->Authenticate("hunter2", [&](bool ok, const std::string&) {
        EXPECT_TRUE(ok);
        done = true;
    });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    auto& enc = VornaManager::encryption();
    std::string text = log.Text();
    // Without these two checks the search below would also pass on an empty log.
    EXPECT_NE(text.find("Sending: "), std::string::npos);
    EXPECT_NE(text.find("TEXT: "), std::string::npos);
    for (const std::string& secret : {guid, enc.Key(), enc.IV(), enc.Token(), Base64::Encode(enc.Token()),
                                      std::string("secret-value"), VornaManager::EncryptMD5("hunter2")}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
        // Values in a sent form are escaped, so a secret could stand in the log in that shape and
        // slip past a search for the plain one.
        EXPECT_EQ(text.find(engine::WebForm::Escape(secret)), std::string::npos) << secret;
    }
    EXPECT_EQ(VornaManager::localUser()->sessionToken(), guid);
}
