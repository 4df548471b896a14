// The online client's demo scenes, scripted as a player would use them, against the real service on loopback.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/VornaDemoWordpress.h"
#include "online/VornaManager.h"
#include "online/VornaPlatform.h"
#include "scenes/OnlineDemoScenes.h"
#include "server/Database.h"
#include "server/PasswordHash.h"
#include "server/SiteUsers.h"
#include "tests/online/ServiceRelay.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

// Gives each test its own relay and drives the scene through its fields and buttons, found by
// path. The waiting helpers run frames and poll web requests together, so answers arrive while the
// scene runs.
class OnlineDemoScenesTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The service keeps its files under the test's data folder, so the base SetUp has to come
        // first; a test can reach the same database by that path.
        relay = std::make_unique<ServiceRelay>(std::filesystem::path(dataDir) / "service");
        ASSERT_TRUE(relay->started()) << relay->error();
        scenes::RegisterOnlineDemoScenes({relay->root(), ServiceRelay::AppId, ServiceRelay::AppSecret});
    }
    void TearDown() override {
        // The scene objects go while the relay is still there, then the relay, and the base
        // clean-up comes last.
        Runtime::Reset();
        relay.reset();
        RuntimeTest::TearDown();
    }
    // Gives up after 4000 frames and returns false, so callers assert the result. Web requests are
    // polled ahead of the check, so a callback run by the poll is seen in the same frame.
    static bool RunUntil(const std::function<bool()>& done) {
        return Runtime::RunUntil(
            [&] {
                WebRequest::Poll(WebRequest::activeCount() > 0 ? 5 : 0);
                return done();
            },
            4000);
    }
    template <class T>
    static T* Find(const char* path) {
        // Null means either no such object or no such component; LogIn uses the result unchecked,
        // so the login panel must be showing when it is called.
        auto* go = SceneObject::Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Relies on Find passing over inactive objects: a panel that is put away counts as missing,
    // though it comes back later.
    static bool Active(const char* path) { return SceneObject::Find(path) != nullptr; }
    // The marker differs from an empty text, so a check for "" also proves that the label is
    // showing.
    static std::string Shown(const char* path) {
        auto* label = Find<Text>(path);
        return label ? label->text : "<hidden>";
    }
    static void LogIn(const std::string& name, const std::string& password) {
        Find<InputField>("Canvas/LoginPanel/Username")->Type(name);
        Find<InputField>("Canvas/LoginPanel/Password")->Type(password);
        Find<Button>("Canvas/LoginPanel/LoginButton")->Click();
    }
    // An account made through the client, as another tool of the player's would.
    void CreateAccount(const std::string& name, const std::string& password) {
        auto user = std::make_shared<online::User>();
        user->setUserName(name);
        user->password = password;
        user->customData->Set("Coins", 25);
        // Empty until the callback runs, which tells a refused update from one still under way.
        std::optional<bool> created;
        user->Update([&](bool ok, const std::string&) { created = ok; });
        ASSERT_TRUE(RunUntil([&] { return created.has_value(); }));
        ASSERT_TRUE(*created);
    }
    void WaitConnected() {
        // A ready client is not enough: LogIn needs the panel's controls, which appear after the
        // connection.
        ASSERT_TRUE(RunUntil([] {
            return online::VornaManager::isInitialized() && Active("Canvas/LoginPanel/LoginButton");
        }));
    }

    std::unique_ptr<ServiceRelay> relay;
};

}  // namespace

TEST_F(OnlineDemoScenesTest, LogInShowTheAccountAndLogOut) {
    SceneManager::LoadSceneNow(scenes::kVornaDemoScene);
    // A single frame starts the scene without waiting for the connection, so the state in between
    // can be seen.
    Runtime::RunFrames(1);
    // Until the client is connected, the login panel shows only its first label, saying so.
    EXPECT_EQ(Shown("Canvas/LoginPanel/Title"), "Connecting to server...");
    EXPECT_FALSE(Active("Canvas/LoginPanel/Username"));
    EXPECT_FALSE(Active("Canvas/LoginPanel/LoginButton"));
    EXPECT_EQ(Shown("Canvas/TextVornaVersion"), "Client Version 3.0.15");
    EXPECT_FALSE(Active("Canvas/MenuPanel"));

    WaitConnected();
    EXPECT_EQ(Shown("Canvas/LoginPanel/Title"), "Login");
    EXPECT_TRUE(Active("Canvas/LoginPanel/Password"));
    EXPECT_EQ(Shown("Canvas/TextVornaVersion"), "Client Version 3.0.15 - Require update: NO");

    // An empty password is refused in the client: the message is there without a frame, and the
    // relay has seen no login.
    LogIn("ann", "");
    EXPECT_EQ(Shown("Canvas/LoginPanel/LoginError"), "Enter your credentials");
    EXPECT_TRUE(relay->Requests("users.php", "login").empty());

    // The account doesn't exist yet, so these credentials fail here and work once CreateAccount
    // has run.
    LogIn("ann", "ann-pw");
    EXPECT_EQ(Shown("Canvas/LoginPanel/LoginError"), "Loading...");
    ASSERT_TRUE(RunUntil([] { return Shown("Canvas/LoginPanel/LoginError").starts_with("Login failed: "); }));

    CreateAccount("ann", "ann-pw");
    LogIn("ann", "ann-pw");
    ASSERT_TRUE(RunUntil([] { return Active("Canvas/MenuPanel/Account"); }));
    EXPECT_EQ(Shown("Canvas/LoginPanel/LoginError"), "");
    EXPECT_EQ(Find<InputField>("Canvas/LoginPanel/Username")->text, "");
    EXPECT_EQ(Find<InputField>("Canvas/LoginPanel/Password")->text, "");
    auto local = online::VornaManager::localUser();
    ASSERT_TRUE(local && local->authenticated());
    Runtime::RunFrames(1);
    // The id comes from the service, so it is taken from the local user instead of being fixed
    // here.
    EXPECT_EQ(Shown("Canvas/MenuPanel/Account"), "ann (Id " + local->id() + ") - Coins: 25");
    // The login panel closes through its animator and is then put away.
    ASSERT_TRUE(RunUntil([] { return !Active("Canvas/LoginPanel"); }));
    EXPECT_TRUE(Find<Animator>("Canvas/MenuPanel")->GetBool("Open"));

    Find<Button>("Canvas/MenuPanel/LogoutButton")->Click();
    // The local user is logged out by the click itself, while the panel's closing and the request
    // to the service may take further frames.
    EXPECT_FALSE(online::VornaManager::localUser()->authenticated());
    ASSERT_TRUE(RunUntil([&] { return !Active("Canvas/MenuPanel") && !relay->Requests("users.php", "logout").empty(); }));
    EXPECT_TRUE(Active("Canvas/LoginPanel/LoginButton"));
    EXPECT_EQ(Shown("Canvas/LoginPanel/Title"), "Login");
}

TEST_F(OnlineDemoScenesTest, WordpressLoginAgainstTheServiceLogsTheSiteUserIn) {
    std::int64_t siteId = 0;
    {
        // The block ends the test's hold on the database before the scene logs in.
        std::string error;
        auto db = server::Database::Open(std::filesystem::path(dataDir) / "service" / "vorna.db", error);
        ASSERT_TRUE(db) << error;
        siteId = server::SiteUsers(*db).Add("wp-ann", server::HashPassword("typed pw", 1000));
    }
    SceneManager::LoadSceneNow(scenes::kVornaDemoWordpressScene);
    WaitConnected();

    LogIn("wp-ann", "not it");
    ASSERT_TRUE(RunUntil([] { return Shown("Canvas/LoginPanel/LoginError") == "Invalid username or password"; }));
    EXPECT_FALSE(Active("Canvas/MenuPanel"));

    LogIn("wp-ann", "typed pw");
    ASSERT_TRUE(RunUntil([] { return Active("Canvas/MenuPanel/WordpressUserId"); }));
    EXPECT_EQ(Shown("Canvas/MenuPanel/WordpressUserId"), std::to_string(siteId));
    auto local = online::VornaManager::localUser();
    ASSERT_TRUE(local && local->authenticated());
    EXPECT_EQ(local->userName(), "wp-ann");
    // The service logged the session in: the automatic ping keeps the account.
    std::optional<bool> pinged;
    online::VornaManager::instance()->Ping(true, [&](bool ok) { pinged = ok; });
    ASSERT_TRUE(RunUntil([&] { return pinged.has_value(); }));
    EXPECT_TRUE(*pinged);
    EXPECT_EQ(online::VornaManager::localUser()->userName(), "wp-ann");
}

TEST_F(OnlineDemoScenesTest, WordpressLoginSendsTheTypedCredentialsAndShowsThePlatformId) {
    int calls = 0;
    // Scripts the WordPress login alone and leaves other paths to the relay. Call 1 succeeds with
    // a platform link, call 2 succeeds without one, and later calls fail. The message is itself
    // JSON inside a string, hence the escaped quotes.
    relay->SetOverride([&calls](const ServiceRelay::Received& r) -> std::optional<std::string> {
        if (r.path != "extra/login_wordpress.php") return std::nullopt;
        if (++calls == 1)
            return R"({"success":true,"message":"{\"Id\":5,\"Username\":\"wp-ann\",\"Platforms\":[{\"PlatformKey\":\"wordpress\",\"PlatformId\":\"77\"}]}"})";
        if (calls == 2) return R"({"success":true,"message":"{\"Id\":6,\"Username\":\"wp-bob\"}"})";
        return R"({"success":false,"message":"Wrong password"})";
    });
    SceneManager::LoadSceneNow(scenes::kVornaDemoWordpressScene);
    WaitConnected();

    LogIn("ann", "typed pw");
    ASSERT_TRUE(RunUntil([] { return Active("Canvas/MenuPanel/WordpressUserId"); }));
    auto request = relay->Requests("extra/login_wordpress.php", "");
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0].Fields(), (std::vector<ServiceRelay::Field>{{"Username", "ann"}, {"Password", "typed pw"}}));
    EXPECT_EQ(Shown("Canvas/MenuPanel/WordpressUserId"), "77");
    EXPECT_EQ(online::VornaManager::localUser()->userName(), "wp-ann");
    EXPECT_TRUE(online::VornaManager::localUser()->authenticated());

    // An account without a platform link leaves the id shown; a failed login after it still opens the menu, since
    // the local user is still authenticated.
    auto* demo = Find<online::VornaDemoWordpress>("Canvas");
    // The attempt number matches the override's call count: 2 logs in wp-bob without a link, 3 is
    // refused and leaves wp-bob in place.
    for (int attempt = 2; attempt <= 3; ++attempt) {
        demo->OpenPanel(Find<Animator>("Canvas/LoginPanel"));
        // The menu must be gone before the next login, or the wait for it would end at once on the
        // old one.
        ASSERT_TRUE(RunUntil([] { return !Active("Canvas/MenuPanel"); }));
        LogIn("bob", "pw");
        ASSERT_TRUE(RunUntil([] { return Active("Canvas/MenuPanel"); })) << attempt;
        EXPECT_EQ(Shown("Canvas/MenuPanel/WordpressUserId"), "77");
    }
    EXPECT_EQ(online::VornaManager::localUser()->userName(), "wp-bob");
}
