// Credits under faults, played as a new player would: the real service (in-process, or the vorna-server program)
// behind a line that can stall or lose replies; the service stopped, killed and restarted, its sessions lost;
// the game killed at chosen frames; files of the data folder damaged between runs; a second session on the
// account. After each, the balance the service holds is the credits granted less the drops actually made.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/AtomicFile.h"
#include "engine/core/CredentialStore.h"
#include "engine/core/Prefs.h"
#include "engine/net/WebRequest.h"
#include "game/AutoLoginSecret.h"
#include "game/CreditSync.h"
#include "game/GameInfo.h"
#include "game/MeboPlayGameScript.h"
#include "online/VornaManager.h"
#include "tests/game/ClawRig.h"
#include "tests/game/FaultyLink.h"
#include "tests/game/GameTest.h"
#include "tests/game/ServiceUnderTest.h"
#include "tests/server/TestClient.h"

using namespace engine;
using online::VornaManager;

namespace {

constexpr const char* kAppId = "prize-parade-faults";
constexpr const char* kAppSecret = "fault-test-secret-91";
constexpr const char* kPlayer = "fault-device";

class CreditFaultsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Application::SetDeviceUniqueIdentifier(kPlayer);
        StartService(ServiceUnderTest::Kind::InProcess);
    }
    void TearDown() override {
        Runtime::Reset();  // the game's requests end before the line and the service go
        link.reset();
        service.reset();
        GameTest::TearDown();
    }

    void StartService(ServiceUnderTest::Kind kind) {
        service = std::make_unique<ServiceUnderTest>(kind, dataDir + "/service", kAppId, kAppSecret);
        ASSERT_TRUE(service->Start());
        link = std::make_unique<FaultyLink>(service->port());
    }
    void RestartService() {
        ASSERT_TRUE(service->Start());
        link->SetServicePort(service->port());
    }

    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 6000) {
        return Runtime::RunUntil(
            [&] {
                WebRequest::Poll(WebRequest::activeCount() > 0 ? 5 : 0);
                return done();
            },
            maxFrames);
    }
    static void RunFor(float seconds) { RunUntil([] { return false; }, int(seconds * 60)); }
    static bool LoginOver() {
        return RunUntil([] { return MeboPlayGameScript::loginState() != OnlineLogin::Pending; });
    }

    /// The game's start: the online client, the automatic login, then the play scene's credit keeper and claw.
    void StartGame() {
        Boot();
        ASSERT_TRUE(LoginOver());
        ASSERT_EQ(MeboPlayGameScript::loginState(), OnlineLogin::LoggedIn) << log.Text();
        StartScene();
    }
    void Boot() {
        auto* go = SceneObject::Create("VornaManager");
        go->SetActive(false);
        auto* manager = go->AddComponent<online::VornaManager>();
        manager->appId = kAppId;
        manager->appSecret = kAppSecret;
        manager->urlRootProduction = link->root();
        manager->pingIntervalSeconds = 2.0f;
        go->SetActive(true);
        SceneObject::Create("Services")->AddComponent<MeboPlayGameScript>();
    }
    void StartScene() {
        rig = std::make_unique<ClawRig>();
        auto* go = SceneObject::Create("GameInfo");
        go->SetActive(false);
        info = go->AddComponent<GameInfo>();
        info->LMC = rig->claw;
        go->SetActive(true);
        Frames(1);
    }
    /// The game is killed: everything in memory goes, the files stay.
    void KillGame() {
        Runtime::Reset();
        Prefs::Reload();
        info = nullptr;
    }

    /// `n` drops a second apart; returns how many were charged (the others were refused).
    int Drops(int n) {
        int before = info->charged;
        for (int i = 0; i < n; ++i) {
            rig->claw->DownAtion.Invoke(rig->claw->sceneObject());
            RunFor(1.0f);
        }
        return info->charged - before;
    }
    static bool Settle() { return RunUntil([] { return CreditSync::Get().pending() == 0; }); }

    /// The balance in the service's own database.
    std::optional<int> ServiceBalance(const std::string& player = kPlayer) const {
        sqlite3* db = nullptr;
        std::optional<int> ticket;
        std::string file = service->dataDir() + "/vorna.db";
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* row = nullptr;
            sqlite3_prepare_v2(db, "SELECT custom_data FROM accounts WHERE username = ?1", -1, &row, nullptr);
            sqlite3_bind_text(row, 1, player.c_str(), -1, SQLITE_STATIC);
            if (sqlite3_step(row) == SQLITE_ROW) {
                auto data = nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
                if (data.contains("ticket")) ticket = data["ticket"].get<int>();
            }
            sqlite3_finalize(row);
        }
        sqlite3_close(db);
        return ticket;
    }
    /// Runs SQL on the service's database while it is stopped.
    void ChangeServiceData(const std::string& sql) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((service->dataDir() + "/vorna.db").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    std::unique_ptr<ServiceUnderTest> service;
    std::unique_ptr<FaultyLink> link;
    std::unique_ptr<ClawRig> rig;
    GameInfo* info = nullptr;
    LogCapture log;
};

class ServiceRestartTest : public CreditFaultsTest, public ::testing::WithParamInterface<ServiceUnderTest::Kind> {};

TEST_P(ServiceRestartTest, TheServiceGoingAwayAndComingBackLosesNoChargeAndPlaysNoDropFree) {
    link.reset();
    service.reset();
    StartService(GetParam());
    StartGame();
    EXPECT_EQ(info->ticket, 20);
    int made = Drops(2);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServiceBalance(), 20 - made);

    service->Stop();
    made += Drops(3);  // charged while the login holds, refused once a failed ping dropped it
    RestartService();
    ASSERT_TRUE(RunUntil([] {
        return MeboPlayGameScript::loginState() == OnlineLogin::LoggedIn && CreditSync::Get().pending() == 0;
    })) << log.Text();
    made += Drops(2);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServiceBalance(), 20 - made) << log.Text();
    EXPECT_EQ(info->charged, made);
    EXPECT_GE(made, 5);
    EXPECT_TRUE(log.Contains("Failed: ")) << "the fault is reported";
    EXPECT_FALSE(log.Contains("no longer knows this session")) << "the session outlived the restart";

    KillGame();
    StartGame();
    EXPECT_EQ(info->ticket, 20 - made) << "the next start reads the balance the service holds";
}

INSTANTIATE_TEST_SUITE_P(StoppedOrKilled, ServiceRestartTest,
                         ::testing::Values(ServiceUnderTest::Kind::InProcess, ServiceUnderTest::Kind::Program),
                         [](const auto& info) {
                             return info.param == ServiceUnderTest::Kind::InProcess ? "Stopped" : "Killed";
                         });

TEST_F(CreditFaultsTest, ASessionTheServiceLostIsMadeAgainAndTheRefusedSaveSentAgain) {
    StartGame();
    int made = Drops(1);
    ASSERT_TRUE(Settle());
    service->Stop();
    ChangeServiceData("DELETE FROM session_tokens; DELETE FROM sessions");
    RestartService();
    made += Drops(2);
    ASSERT_TRUE(RunUntil([] {
        return MeboPlayGameScript::loginState() == OnlineLogin::LoggedIn && CreditSync::Get().pending() == 0;
    })) << log.Text();
    made += Drops(1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServiceBalance(), 20 - made);
    EXPECT_TRUE(log.Contains("The online service no longer knows this session"));
    EXPECT_TRUE(log.Contains("The online login was lost"));
    EXPECT_TRUE(log.Contains("Logged in again: ID "));
    EXPECT_GE(made, 3);
}

TEST_F(CreditFaultsTest, AStallLongerThanTheSessionKeepsItsChangesForTheNextStartWhichAppliesThemOnce) {
    StartGame();
    int made = Drops(1);
    ASSERT_TRUE(Settle());
    link->Stall("users.php");  // the handler of account requests stalls
    made += Drops(3);
    RunFor(10.0f);  // the rest of the session: nothing comes back
    EXPECT_EQ(link->held(), 1);
    EXPECT_EQ(CreditSync::Get().pending(), 3u);
    EXPECT_EQ(info->ticket, 20 - made) << "shown with the unconfirmed changes";
    EXPECT_EQ(CreditSync::Get().Confirmed(), 19) << "what the service confirmed";
    KillGame();
    // The held save reaches the service after the game is gone: it is applied late.
    link->Release();
    EXPECT_EQ(ServiceBalance(), 20 - made + 2);
    StartGame();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServiceBalance(), 20 - made);
    EXPECT_EQ(info->ticket, 20 - made);
    EXPECT_TRUE(log.Contains("3 credit changes of an earlier run wait for the online service's confirmation"));
}

TEST_F(CreditFaultsTest, AGameKilledDuringItsFirstStartKeepsTheNewPlayersCredits) {
    // Killed so many frames into the first start's login (-1: not yet logged in), or into its first play scene.
    struct Kill {
        int loginFrames;
        int sceneFrames;
    } kills[] = {{60, -1}, {150, -1}, {250, -1}, {0, 0}, {0, 5}, {0, 20}, {0, 60}};
    int trial = 0;
    for (const auto& kill : kills) {
        std::string player = std::string(kPlayer) + "-" + std::to_string(++trial);
        SCOPED_TRACE(player);
        std::string folder = dataDir + "/" + player;
        std::filesystem::create_directories(folder);
        Application::SetPersistentDataPath(folder);
        Prefs::SetPath(folder + "/prefs");
        CredentialStore::SetPath(folder + "/credentials");
        Application::SetDeviceUniqueIdentifier(player);
        Boot();
        if (kill.sceneFrames < 0) {
            RunUntil([] { return false; }, kill.loginFrames);
        } else {
            ASSERT_TRUE(LoginOver());
            StartScene();
            RunUntil([] { return false; }, kill.sceneFrames);
        }
        KillGame();
        StartGame();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(info->ticket, 20);
        EXPECT_EQ(ServiceBalance(player), 20);
        int made = Drops(2);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(ServiceBalance(player), 20 - made);
        EXPECT_EQ(Prefs::GetInt("P_Frist"), 1);
        KillGame();
    }
}

TEST_F(CreditFaultsTest, DeletedPreferencesGrantNothing) {
    StartGame();
    int made = Drops(3);
    ASSERT_TRUE(Settle());
    KillGame();
    std::filesystem::remove(Prefs::path());
    Prefs::Reload();
    StartGame();
    EXPECT_EQ(info->ticket, 20 - made);
    made += Drops(1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServiceBalance(), 20 - made);
}

TEST_F(CreditFaultsTest, ADamagedCredentialStoreIsRestoredFromItsCopyAndPlayGoesOn) {
    StartGame();
    int made = Drops(2);
    ASSERT_TRUE(Settle());
    KillGame();
    AtomicFile::Write(CredentialStore::path(), "", 0600);  // emptied
    StartGame();
    EXPECT_TRUE(log.Contains("it is restored from its copy"));
    EXPECT_EQ(info->ticket, 20 - made);
    made += Drops(1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServiceBalance(), 20 - made);
    KillGame();

    // Without a readable copy the game stops, naming the file, and writes nothing over it.
    AtomicFile::Write(CredentialStore::path(), "garbage", 0600);
    std::remove(CredentialStore::copyPath().c_str());
    Boot();
    ASSERT_TRUE(LoginOver());
    EXPECT_EQ(MeboPlayGameScript::loginState(), OnlineLogin::Failed);
    EXPECT_NE(MeboPlayGameScript::loginError().find(CredentialStore::path()), std::string::npos);
    EXPECT_EQ(AtomicFile::Read(CredentialStore::path()), "garbage");
    EXPECT_EQ(ServiceBalance(), 20 - made);
}

TEST_F(CreditFaultsTest, AReplyLostAfterTheServiceAppliedAChangeIsNotAppliedAgain) {
    StartGame();
    link->CutReplies("users.php", 1);
    int made = Drops(1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(link->cut(), 1);
    EXPECT_TRUE(log.Contains("Failed: ")) << "sent again after the lost reply";
    EXPECT_EQ(ServiceBalance(), 20 - made);

    // Lost again, and the game killed before it sends the change again: the next start does.
    link->CutReplies("users.php", 1);
    made += Drops(1);
    ASSERT_TRUE(RunUntil([this] { return link->cut() == 2; }));
    KillGame();
    StartGame();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServiceBalance(), 20 - made);
    EXPECT_EQ(info->ticket, 20 - made);
}

TEST_F(CreditFaultsTest, TwoGamesOnOneAccountLoseNoCharge) {
    StartGame();
    ASSERT_TRUE(Settle());
    // The other game: another session on the account, charging as this game does, from the balance it read
    // and with an id for each change, reading again when refused.
    constexpr int kTheirs = 6;
    std::string secret = *AutoLoginSecret::Kept();
    int port = service->port();
    std::thread other([port, secret] {
        server_test::TestClient client(port, kAppId, kAppSecret);
        ASSERT_TRUE(client.Handshake());
        auto login = client.Login(kPlayer, secret);
        ASSERT_EQ(login["success"], true);
        std::string id = std::to_string(server_test::TestClient::Message(login)["Id"].get<int64_t>());
        for (int i = 0; i < kTheirs; ++i) {
            for (;;) {
                auto record = server_test::TestClient::Message(client.Ping());
                int seen = record["CustomData"]["ticket"].get<int>();
                auto reply = client.Call("users.php", "update",
                                         {{"Id", id},
                                          {"CustomData", nlohmann::json{{"ticket", seen - 1}}.dump()},
                                          {"AppCustomData", "{}"},
                                          {"TicketFrom", std::to_string(seen)},
                                          {"ChangeId", "other-" + std::to_string(i)}});
                if (reply["success"] == true) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    int made = Drops(6);
    other.join();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ServiceBalance(), 20 - made - kTheirs);
    EXPECT_EQ(made, 6);
}

}  // namespace
