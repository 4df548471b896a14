/*
 * Drives the manager through its life against a fake service: the three-step handshake, the ways
 * it can fail, form creation, a duplicate manager, destruction and the guards on calls made too
 * early. The manager is reached through static accessors, so one test's state would show in the
 * next if the fixture did not start from a clean runtime. Tests make a manager, run the engine
 * until the handshake settles, then compare the fake's received requests and the log with what was
 * expected.
 */
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "FakeVornaService.h"
#include "online/Base64.h"
#include "online/VornaException.h"

using namespace online;
using Answer = FakeVornaService::Answer;

namespace {

class VornaManagerTest : public ClientFixture {
protected:
    // A failed handshake is recorded with EXPECT, so the test goes on and still gets the manager.
    VornaManager* Connect(float pingInterval = 0.0f) {
        auto* m = MakeManager(fake.root(), "app-1", "secret-value-1", pingInterval);
        EXPECT_TRUE(RunHandshake());
        return m;
    }
    FakeVornaService fake;
};

}  // namespace

TEST_F(VornaManagerTest, BeforeAnyManagerThereIsNoClient) {
    EXPECT_FALSE(VornaManager::isInitialized());
    EXPECT_EQ(VornaManager::instance(), nullptr);
    EXPECT_EQ(VornaManager::platform(), nullptr);
    EXPECT_EQ(VornaManager::localUser(), nullptr);
}

TEST_F(VornaManagerTest, HandshakeSendsTokenAuthorizeInfoAndInitialises) {
    // The root is passed without its last character, the "/", so that the check on
    // urlRootProduction below can see it put back.
    auto* m = MakeManager(fake.root().substr(0, fake.root().size() - 1), "app-1", "secret-value-1");
    // A local user exists as soon as the manager does, before a single request is answered. Id 0
    // marks it as nobody's account.
    ASSERT_TRUE(VornaManager::localUser());
    EXPECT_EQ(VornaManager::localUser()->idLong(), 0);
    EXPECT_FALSE(VornaManager::localUser()->authenticated());
    EXPECT_FALSE(VornaManager::isInitialized());
    ASSERT_TRUE(RunHandshake());
    EXPECT_EQ(m->urlRootProduction, fake.root());  // a final "/" was appended
    EXPECT_TRUE(log.Contains("Connecting to Vorna server..."));
    EXPECT_TRUE(log.Contains("[Vorna Server Info] Version: 3.0.15 (match) | Time: 2024-05-01 10:00 | Update required: False"));

    auto all = fake.received();
    // The indexing below needs exactly three requests, so a different count must stop the test
    // here.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].action, "token");
    EXPECT_EQ(all[1].action, "authorize");
    EXPECT_EQ(all[2].action, "info");
    // Gives the first field of that name, or an empty string when there is none, so a missing
    // field fails the comparison instead of crashing.
    auto field = [](const FakeVornaService::Received& r, const std::string& name) {
        for (auto& [k, v] : r.form)
            if (k == name) return v;
        return std::string();
    };
    EXPECT_EQ(field(all[0], "version"), "3.0.15");
    EXPECT_EQ(field(all[1], "token"), Base64::Encode("fake-session"));  // trimmed as read
    const auto& key = FakeVornaService::key();
    // These four values open with the fake's own key, so the client must have encrypted them with
    // the public key from the token reply. The AES key and IV must match the ones the client goes
    // on using, or later messages could not be read.
    EXPECT_EQ(key.Decrypt(field(all[1], "app")), "app-1");
    EXPECT_EQ(key.Decrypt(field(all[1], "secret")), "secret-value-1");
    EXPECT_EQ(key.Decrypt(field(all[1], "key")), VornaManager::encryption().Key());
    EXPECT_EQ(key.Decrypt(field(all[1], "iv")), VornaManager::encryption().IV());
    EXPECT_EQ(VornaManager::sessionToken(), "fake-session");
    // The info request already travels in the "data" envelope, unlike the two before it, whose
    // fields are read straight from the form.
    EXPECT_EQ(all[2].DataNames(), (std::vector<std::string>{"app_id", "app_secret", "sig_time", "action"}));
    EXPECT_EQ(all[2].Data("app_secret"), "secret-value-1");
}

TEST_F(VornaManagerTest, HandshakeFailures) {
    struct Case {
        const char* name;
        const char* appId;
        FakeVornaService::Responder respond;
        const char* logged;
        bool initialised;
    };
    // A token with neither an XML key nor modulus and exponent leaves the client nothing to
    // encrypt its credentials with.
    std::string keyless = "{\"token\":\"" + Base64::Encode("t") + "\"}";
    const Case cases[] = {
        {"missing credentials", "", nullptr, "Vorna initialization failed: missing App Id or Secret Key", false},
        {"key-less token reply", "app",
         [&](const auto& r) -> std::optional<Answer> {
             // An empty optional hands the request back to the fake's standard answer, so each row
             // breaks just one step of the handshake.
             if (r.action == "token") return Answer{keyless};
             return std::nullopt;
         },
         "Failed connection to Vorna server", false},
        {"token transport error", "app",
         [](const auto& r) -> std::optional<Answer> {
             if (r.action == "token") return Answer{"down", 503};
             return std::nullopt;
         },
         "Failed connection to Vorna server: HTTP/1.1 503 Service Unavailable", false},
        {"refused authorize", "app",
         [](const auto& r) -> std::optional<Answer> {
             if (r.action == "authorize") return Answer{"{\"success\":false,\"message\":\"Unknown application\"}"};
             return std::nullopt;
         },
         "Failed authorization from Vorna server: Unknown application", false},
        {"authorize transport error", "app",
         [](const auto& r) -> std::optional<Answer> {
             if (r.action == "authorize") return Answer{"", 500};
             return std::nullopt;
         },
         "Failed authorization from Vorna server: HTTP/1.1 500 Internal Server Error", false},
        {"failed info", "app",
         [](const auto& r) -> std::optional<Answer> {
             if (r.action == "info") return Answer{"not json"};
             return std::nullopt;
         },
         "Failed to get Vorna server info", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The former case's manager has to go before the next is made, since a second living
        // manager removes itself. The log is cleared too, or a line from an earlier row could
        // satisfy this one.
        engine::Runtime::Reset();
        log.Clear();
        fake.SetResponder(c.respond);
        // The fake's list keeps growing across the rows, so the requests of this row are counted
        // from here.
        auto before = fake.received().size();
        MakeManager(fake.root(), c.appId, "secret", 1.0f);
        // The result is ignored on purpose: most rows never initialise, and the limit ends their
        // wait.
        RunUntil([&] { return VornaManager::isInitialized(); }, 600);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        EXPECT_EQ(VornaManager::isInitialized(), c.initialised);
        if (c.initialised) {
            auto* m = VornaManager::instance();
            // Losing the info reply does not stop initialisation; the server info just keeps empty
            // values.
            EXPECT_EQ(m->serverInfo()->version, "");
            EXPECT_FALSE(m->serverInfo()->requireUpdate);
            EXPECT_FALSE(log.Contains("[Vorna Server Info]"));
        } else {
            // Nothing retries, and the automatic ping sends nothing while the client is not initialised.
            VornaManager::localUser()->customData->Set("ticket", 3);
            engine::Runtime::RunFor(3.0f);
            // A failed automatic ping would have swapped in a new user with empty data, so the
            // surviving entry shows that no ping result was acted on during the three seconds.
            EXPECT_EQ(VornaManager::localUser()->customData->size(), 1u);
            auto sent = fake.received().size() - before;
            // At most the token and authorize requests went out; a third would mean a retry or a
            // ping.
            EXPECT_LE(sent, 2u);
        }
    }
}

TEST_F(VornaManagerTest, XmlKeyWinsOverModulusAndExponent) {
    fake.SetResponder([](const auto& r) -> std::optional<Answer> {
        if (r.action != "token") return std::nullopt;
        const auto& key = FakeVornaService::key();
        // The bogus modulus and exponent would make the RSA step fail if they were used, so
        // reaching initialisation proves that the XML key was taken.
        return Answer{"{\"token\":\"" + Base64::Encode("x") + "\",\"xml\":\"" + Base64::Encode(key.Xml()) +
                      "\",\"modulus\":\"bogus\",\"exponent\":\"bogus\"}"};
    });
    Connect();
    EXPECT_TRUE(VornaManager::isInitialized());
    EXPECT_FALSE(log.Contains("Error encrypting RSA"));
}

TEST_F(VornaManagerTest, FormsMadeInOneBurstCountTheirTimeUp) {
    auto* m = MakeManager(fake.root(), "app-1", "secret-value-1");
    std::int64_t last = 0;
    for (int i = 0; i < 100; ++i) {
        auto form = m->CreateForm();
        std::int64_t ticks = std::stoll(form.GetField("sig_time"));
        // A hundred forms can be made faster than the clock moves on, yet each time must be
        // strictly later than the last. A form that would repeat a time therefore has to count up
        // from the previous one.
        EXPECT_GT(ticks, last);
        EXPECT_EQ(ticks, form.now.ticks);
        last = ticks;
    }
    // Counting up may not carry the time far from the clock: ten seconds is the allowed distance.
    EXPECT_LT(std::abs(last - DateTime::Now().ticks), 10 * DateTime::TicksPerSecond) << "the local clock";
}

TEST_F(VornaManagerTest, ASecondManagerRemovesItself) {
    auto* first = Connect();
    auto* other = engine::SceneObject::Create("Second");
    other->AddComponent<VornaManager>();
    engine::Runtime::RunFrames(2);
    EXPECT_EQ(VornaManager::instance(), first);
    // The component goes, while the object that carried it stays alive for whatever else it holds.
    EXPECT_EQ(other->GetComponent<VornaManager>(), nullptr);
    EXPECT_TRUE(engine::IsAlive(other));
    EXPECT_TRUE(VornaManager::isInitialized());
    // A single token request shows that the second manager never began a handshake of its own.
    EXPECT_EQ(fake.ReceivedAction("token").size(), 1u);
}

TEST_F(VornaManagerTest, DestroyingTheManagerEndsInitialisationButKeepsThePlatform) {
    auto* m = Connect();
    auto* platform = VornaManager::platform();
    engine::Object::Destroy(m->sceneObject());
    engine::Runtime::RunFrames(1);
    EXPECT_FALSE(VornaManager::isInitialized());
    EXPECT_EQ(VornaManager::platform(), platform);
    EXPECT_TRUE(VornaManager::localUser());
}

TEST_F(VornaManagerTest, GuardsRaiseAtTheCall) {
    // With an empty secret the client cannot initialise, which is the state each guard below must
    // notice.
    MakeManager(fake.root(), "app", "");
    auto user = std::make_shared<User>();
    EXPECT_THROW(user->Update(nullptr), VornaException);
    try {
        // A try block is used because the message matters too; FAIL covers the case where nothing
        // is thrown.
        user->Authenticate("pw", User::ResultCallback());
        FAIL();
    } catch (const VornaException& e) {
        EXPECT_STREQ(e.what(), "Vorna Manager not initialized");
    }
    EXPECT_THROW(VornaManager::platform()->Authenticate("a", "b", nullptr), VornaException);
    EXPECT_THROW(VornaManager::platform()->Logout(), VornaException);
    EXPECT_THROW(User::AutoLogin(nullptr), VornaException);
    EXPECT_THROW(user->AuthenticatePlatform("k", "i", nullptr), VornaException);
    // The guards throw before anything is sent, so the caller learns of the mistake at once and
    // not through a callback.
    EXPECT_TRUE(fake.received().empty());
}
