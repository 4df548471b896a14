// Whole paid plays against the real online service on loopback: the automatic login, the first-run credits,
// one credit a drop, the balance on the service equal to the one shown, and a restart that keeps it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/CredentialStore.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/net/WebRequest.h"
#include "engine/sdk/GameServicesStore.h"
#include "engine/ui/RichTextLabel.h"
#include "game/AutoLoginSecret.h"
#include "game/AutoPlayer.h"
#include "game/GameInfo.h"
#include "game/MeboPlayGameScript.h"
#include "online/VornaAppCredentials.h"
#include "online/VornaManager.h"
#include "online/VornaPlatform.h"
#include "scenes/PlayScenes.h"
#include "server/VornaService.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;
using online::VornaManager;

namespace {

constexpr float kStep = 0.02f;

// Plays against a service that runs in the test itself. StartGame and StopGame can be called in
// turn: the credentials and the data folder outlast a stop, so a second start meets the same
// accounts.
class PaidPlayTest : public RuntimeTest {
protected:
    void SetUp() override {
        // Real time follows game time, so waits on the real-time clock pass as fast as the frames
        // are run.
        Time::SetRealtimeClock([] { return static_cast<double>(Time::unscaledTime()); });
        RuntimeTest::SetUp();
        Input::Reset();
        Time::setFixedDeltaTime(kStep);
        scenes::RegisterPlayScenes();
        Application::SetDeviceUniqueIdentifier("e2e-device");
        app = *online::VornaAppCredentials::LoadOrCreate(dataDir);
    }
    void TearDown() override {
        // The game goes before the service it talks to.
        Runtime::Reset();
        service.reset();
        RuntimeTest::TearDown();
        Time::SetRealtimeClock(nullptr);
    }

    static bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        return Runtime::RunUntil(
            [&] {
                WebRequest::Poll(WebRequest::activeCount() > 0 ? 5 : 0);
                return done();
            },
            maxFrames, kStep);
    }

    /// Starts the game as the main job does: the service, the boot objects, the login, then the play scene.
    void StartGame() {
        server::ServiceSettings settings;
        settings.dataDir = dataDir + "/service";
        settings.appId = app.appId;
        settings.appSecret = app.appSecret;
        settings.passwordIterations = 1000;
        service = std::make_unique<server::VornaService>(settings);
        ASSERT_GT(service->Start(), 0) << service->error();
        SceneObject* client = SceneObject::Create("VornaManager");
        // The manager's object stays inactive until the credentials and address are set, so they
        // are in place when it is switched on; the address is read after the service has started.
        client->SetActive(false);
        auto* manager = client->AddComponent<online::VornaManager>();
        manager->appId = app.appId;
        manager->appSecret = app.appSecret;
        manager->urlRootProduction = service->url();
        client->SetActive(true);
        SceneObject::Create("Services")->AddComponent<MeboPlayGameScript>();
        // Waits for the login to end either way, so a refusal fails the next check at once with
        // the log instead of running out the frames.
        ASSERT_TRUE(RunUntil([] { return MeboPlayGameScript::loginState() != OnlineLogin::Pending; }, 3000));
        ASSERT_EQ(MeboPlayGameScript::loginState(), OnlineLogin::LoggedIn) << log.Text();
        SceneManager::LoadSceneNow(scenes::kPlaySceneIndex);
        Runtime::RunFor(7.0f, kStep);  // the pile fills and settles
        info = Object::FindFirst<GameInfo>();
        ASSERT_TRUE(info);
    }
    /// A restart: everything in memory goes, the files stay.
    void StopGame() {
        Runtime::Reset();
        service.reset();
        // Stored values are read back from the files, so a balance that was not saved can't
        // survive in memory. The info pointer is stale until StartGame finds the new object.
        Prefs::Reload();
    }
    AutoPlayer* Play(int plays) {
        auto* player = SceneObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
        player->plays = plays;
        // Allows 1500 frames a play: at 0.02 s that is 30 s of game time, so 60 s for two plays.
        EXPECT_TRUE(RunUntil([player] { return player->done(); }, 1500 * plays)) << log.Text();
        return player;
    }
    std::string Shown() const {
        return SceneObject::Find("Canvas/Credits")->GetComponent<RichTextLabel>()->shownText();
    }
    /// The service's copy, read by logging in to the account again.
    std::optional<int> ServiceBalance() {
        // The result is empty for a login that fails or doesn't answer in 3000 frames, and for an
        // account without a ticket entry, so comparing it with a number fails in those cases.
        std::optional<bool> ok;
        VornaManager::platform()->Authenticate("Player", AutoLoginSecret::Get(), [&](bool s, const std::string&) { ok = s; });
        if (!RunUntil([&] { return ok.has_value(); }, 3000) || !*ok) return std::nullopt;
        auto* ticket = VornaManager::localUser()->customData->Find("ticket");
        return ticket ? std::optional<int>(std::stoi(ticket->ToText())) : std::nullopt;
    }

    online::VornaAppCredentials app;
    std::unique_ptr<server::VornaService> service;
    GameInfo* info = nullptr;
    LogCapture log;
};

TEST_F(PaidPlayTest, ANewPlayerGets20CreditsEachDropCostsOneAndARestartKeepsTheBalance) {
    GameServicesStore::SetDeviceAccount("Player");
    StartGame();
    // The failed login is expected: the service's folder is new and holds no such account yet.
    EXPECT_TRUE(log.Contains("Login failed: ")) << "a new player is registered";
    EXPECT_EQ(info->ticket, 20);
    EXPECT_EQ(Shown(), "20");

    AutoPlayer* player = Play(2);
    EXPECT_EQ(player->finished, 2);
    EXPECT_EQ(player->drops, 2);
    EXPECT_EQ(info->charged, 2);
    EXPECT_EQ(info->ticket, 18);
    EXPECT_EQ(Prefs::GetInt("P_PlayTime"), 18);
    EXPECT_EQ(Shown(), "18");
    EXPECT_EQ(ServiceBalance(), 18);

    StopGame();
    // Without this the log of the first start could satisfy the check for a successful login.
    log.Clear();
    StartGame();
    EXPECT_TRUE(log.Contains("Login success: ID ")) << "the same account logs in again";
    EXPECT_EQ(info->ticket, 18);
    EXPECT_EQ(Shown(), "18");
    Play(1);
    // 18 carried over the restart, less one drop.
    EXPECT_EQ(info->ticket, 17);
    EXPECT_EQ(ServiceBalance(), 17);
}

}  // namespace
