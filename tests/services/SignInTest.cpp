/*
 * Drives the sign-in components and the status-bar component against simulated device and backend
 * services, and judges the sign-ins mainly by the log lines they leave. A sign-in test sets the
 * device account and game-services configuration first, then creates the component, because the
 * component starts working from whatever it finds at that moment. Replies arrive only while frames
 * run and workers finish, so assertions come after a settling or waiting step. The device account,
 * the federated accounts and the captured log outlive Runtime::Reset, which is how a restart of
 * the app is played.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/sdk/AndroidStatusBar.h"
#include "engine/sdk/FederatedAuth.h"
#include "engine/sdk/GameServices.h"
#include "engine/sdk/GameServicesServerCode.h"
#include "engine/sdk/GameServicesStore.h"
#include "engine/social/Social.h"
#include "game/GameServicesIds.h"
#include "online/Score.h"
#include "server/Database.h"
#include "server/Leaderboards.h"
#include "services/AppStatusBar.h"
#include "services/DemoGameCenter.h"
#include "services/GoogleAu.h"
#include "tests/services/PlatformTest.h"

using namespace engine;
using online::VornaManager;

namespace {

// Shared by the Google sign-in tests, the demo game-centre fixture derived from it and the
// status-bar test. It sets no device account itself, so a test that calls nothing else runs with
// nobody signed in on the device.
class SignInTest : public PlatformTest {
protected:
    GoogleAu* StartGoogleAu() { return SceneObject::Create("GoogleAu")->AddComponent<GoogleAu>(); }
    /// Runs the game-services reply, then lets the sign-in service's workers finish.
    static void Settle() {
        // Frames come before the joins because the workers are started from the game-services
        // reply. Joining first could return with nothing to wait for and leave the sign-in half
        // done.
        Frames(3);
        BackgroundWorkers::JoinAll();
        // Two joins cover a chain of two steps, a worker and the continuation it starts. A longer
        // chain in the service would need another join here.
        BackgroundWorkers::JoinAll();  // continuations started by the first ones
    }
    // Captures for the whole test, across Runtime::Reset. Counts therefore add up over restarts
    // unless the test calls Clear.
    LogCapture log;
};

TEST_F(SignInTest, TheServerCodeBecomesAFederatedUserThatSurvivesARestart) {
    GameServicesStore::SetDeviceAccount("Mia");
    auto* au = StartGoogleAu();
    Settle();
    ASSERT_EQ(FederatedAuth::accounts().size(), 1u);
    // Kept to compare with the second start: the same id must come back, not merely the same name.
    std::string uid = FederatedAuth::accounts()[0].userId;
    EXPECT_TRUE(log.Contains("User signed in successfully: Mia (" + uid + ")"));
    EXPECT_TRUE(GameServices::Instance().config().requestServerAuthCode);
    EXPECT_FALSE(GameServices::Instance().config().forceRefresh);
    EXPECT_EQ(Social::Active(), &GameServices::Instance());
    ASSERT_FALSE(au->authCode.empty());
    EXPECT_FALSE(log.Contains(au->authCode)) << "the server code is a secret";

    // Only the runtime is reset. The device account is not set again, so the second start has to
    // find it, and the federated account, where the first start left them.
    Runtime::Reset();
    StartGoogleAu();
    Settle();
    EXPECT_EQ(FederatedAuth::accounts().size(), 1u);
    EXPECT_TRUE(log.Contains("User signed in successfully: Mia (" + uid + ")"));
    // One line for each start, since the log was not cleared in between. A count of 1 would mean
    // that the check above had matched the line of the first start.
    EXPECT_EQ(log.Count("User signed in successfully"), 2);
}

TEST_F(SignInTest, GameServicesKeepWhatTheGameAskedOfThemElsewhere) {
    // Set before the component exists, so its own request for a server code has to be added to
    // this configuration. A component that began from a fresh configuration would lose the
    // saved-games setting.
    GameServicesConfig config;
    config.enableSavedGames = true;
    GameServices::InitializeInstance(config);
    GameServicesStore::SetDeviceAccount("Mia");
    StartGoogleAu();
    Settle();
    EXPECT_TRUE(GameServices::Instance().config().enableSavedGames);
}

TEST_F(SignInTest, AFailedGameServicesSignInStopsSilently) {
    StartGoogleAu();  // no account on the device
    Settle();
    EXPECT_TRUE(FederatedAuth::accounts().empty());
    // This prefix is common to the cancelled and the faulted message, so one check shows that the
    // credential step reported neither.
    EXPECT_FALSE(log.Contains("SignInWithCredentialAsync"));
    EXPECT_FALSE(log.Contains("User signed in successfully"));
}

TEST_F(SignInTest, CancelledAndFaultedCredentialSignInsAreLoggedAsErrors) {
    struct Case {
        std::function<void()> arrange;
        std::string line;
    };
    // Each arrangement is stored as a function because it must run inside the loop, after the
    // reset and before the sign-in it is meant to spoil.
    for (auto& c : {Case{[] { FederatedAuth::DefaultInstance().CancelNextSignIn(); },
                         "SignInWithCredentialAsync was canceled."},
                    Case{[] { FederatedAuth::DefaultInstance().FailNextSignIn("A network error has occurred."); },
                         "SignInWithCredentialAsync encountered an error: A network error has occurred."}}) {
        SCOPED_TRACE(c.line);
        // Gives each case a runtime without the previous component. The log is cleared as well, so
        // the count of exactly one below belongs to this case alone.
        Runtime::Reset();
        log.Clear();
        GameServicesStore::SetDeviceAccount("Mia");
        c.arrange();
        StartGoogleAu();
        Settle();
        ASSERT_EQ(log.Count(c.line), 1);
        for (auto& e : log.entries()) {
            if (e.message == c.line) {
                EXPECT_EQ(e.type, LogType::Error);
            }
        }
        EXPECT_FALSE(log.Contains("User signed in successfully"));
        EXPECT_FALSE(FederatedAuth::DefaultInstance().currentUser().has_value());
    }
}

TEST_F(SignInTest, AServerCodeIsGoodForOneSignInAndOnlyWhenAskedFor) {
    GameServicesStore::SetDeviceAccount("Mia");
    // A default configuration asks for no server code, so even a completed authentication yields
    // an empty one.
    GameServices::InitializeInstance({});
    GameServices::Instance().Authenticate(nullptr);
    Frames(1);
    EXPECT_EQ(GameServicesServerCode::Get(), "") << "the configuration did not ask for server codes";

    GameServicesConfig config;
    config.requestServerAuthCode = true;
    GameServices::InitializeInstance(config);
    // No second Authenticate is needed: changing the configuration is enough for a usable code to
    // be handed out.
    auto credential = GameServicesAuthProvider::GetCredential(GameServicesServerCode::Get());
    auto first = FederatedAuth::DefaultInstance().SignInWithCredentialAsync(credential);
    // The first sign-in must have used up the code before the second tries it. Without this join
    // the two would compete and either could win. The second and the forged attempt can share a
    // join, since both must fail.
    BackgroundWorkers::JoinAll();
    auto second = FederatedAuth::DefaultInstance().SignInWithCredentialAsync(credential);
    auto forged = FederatedAuth::DefaultInstance().SignInWithCredentialAsync(
        GameServicesAuthProvider::GetCredential("4/guessed"));
    BackgroundWorkers::JoinAll();
    ASSERT_TRUE(first->IsCompleted() && second->IsCompleted() && forged->IsCompleted());
    EXPECT_TRUE(first->Result().has_value());
    EXPECT_TRUE(second->IsFaulted());
    EXPECT_TRUE(forged->IsFaulted());
    // The error text may end up in a log, so it must not repeat the code that was refused.
    EXPECT_EQ(second->Exception().find(credential.serverCode), std::string::npos);
}

class DemoGameCenterTest : public SignInTest {
protected:
    /// Game services configured as the game's sign-in configures them: with server codes.
    void SignInToGameServices(const std::string& name, bool serverCodes = true) {
        GameServicesStore::SetDeviceAccount(name);
        GameServicesConfig config;
        config.requestServerAuthCode = serverCodes;
        GameServices::InitializeInstance(config);
        // Activating does not sign anyone in. That is left to the component, and the first test
        // below relies on it.
        GameServices::Activate();
    }
};

TEST_F(DemoGameCenterTest, WaitsWithoutEndWhileTheClientNeverInitialises) {
    SignInToGameServices("Mia");
    // With this value the client never finishes initialising, and the component waits for that
    // before it asks for a social sign-in.
    MakeManager("not-the-secret");
    SceneObject::Create("Demo")->AddComponent<DemoGameCenter>();
    // The condition is never true, so this simply runs to its limit of 600. The result is ignored
    // because running out is the expected end.
    RunUntil([] { return false; }, 600);
    EXPECT_FALSE(GameServices::Instance().IsAuthenticated()) << "no sign-in was asked for";
    EXPECT_FALSE(log.Contains("GameCenter login failed"));
    EXPECT_FALSE(log.Contains("User updated"));
}

TEST_F(DemoGameCenterTest, LinksThePlatformAccountAndStoresItsName) {
    SignInToGameServices("Mia");
    Connect();
    SceneObject::Create("Demo")->AddComponent<DemoGameCenter>();
    // The update is reported after the login has been linked, so waiting for this line covers both
    // steps and the user can be read straight away.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("User updated: ["); }));
    auto user = VornaManager::localUser();
    ASSERT_TRUE(user && user->authenticated());
    EXPECT_TRUE(log.Contains("User updated: [" + user->id() + "] Mia"));
    EXPECT_EQ(user->customData->Find("GameCenterName")->ToText(), "Mia");
}

TEST_F(DemoGameCenterTest, LogsThePlayersAllTimeBestOnTheGamesScoreLeaderboard) {
    {
        std::string error;
        auto db = server::Database::Open(dataDir + "/service/vorna.db", error);
        ASSERT_TRUE(db) << error;
        // The leaderboard has to exist before scores are reported to it. The enclosing block
        // closes the test's own database handle before the client connects.
        ASSERT_GT(server::Leaderboards(*db).Add(std::string(GameServicesIds::ScoreLeaderboard), "Score"), 0);
    }
    SignInToGameServices("Mia");
    Connect();
    SceneObject::Create("Demo")->AddComponent<DemoGameCenter>();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("User updated: ["); }));
    // The linked account plays: two scores on the game's leaderboard.
    for (double value : {42.0, 17.0}) {
        online::Score score(std::string(GameServicesIds::ScoreLeaderboard), 0, VornaManager::localUser(), value);
        // Empty means no reply yet, while false means a refusal. A plain bool could not tell the
        // wait below which of the two it sees.
        std::optional<bool> reported;
        score.ReportScore([&](bool ok) { reported = ok; });
        ASSERT_TRUE(RunUntil([&] { return reported.has_value(); }));
        ASSERT_TRUE(*reported);
    }

    // The next start signs the same platform account in again and reads its best score of all time.
    Runtime::Reset();
    // Keeps the wait below from matching a score line written during the first start.
    log.Clear();
    SignInToGameServices("Mia");
    Connect();
    SceneObject::Create("Demo")->AddComponent<DemoGameCenter>();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Score: "); })) << log.Text();
    EXPECT_TRUE(log.Contains("Score: 42"));
}

TEST_F(DemoGameCenterTest, WithoutAServerCodeThePlatformLoginIsRefused) {
    SignInToGameServices("Mia", false);
    Connect();
    SceneObject::Create("Demo")->AddComponent<DemoGameCenter>();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Login failed: "); }));
    EXPECT_TRUE(log.Contains("Login failed: Missing server code"));
    // A local user object exists once the client is connected, even though the login was refused,
    // so it is read without a null check.
    EXPECT_FALSE(VornaManager::localUser()->authenticated());
}

TEST_F(DemoGameCenterTest, AFailedSocialSignInAndAFailedUpdateAreLogged) {
    GameServices::InitializeInstance({});
    GameServices::Activate();  // nobody on the device
    Connect();
    SceneObject::Create("Demo")->AddComponent<DemoGameCenter>();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("GameCenter login failed"); }));

    // A name too long for the service's request limit makes the account update fail.
    Runtime::Reset();
    log.Clear();
    // 2 << 20 is 2,097,152 characters. The login itself still succeeds, otherwise the update would
    // not be attempted and its failure line would not appear.
    SignInToGameServices(std::string(2 << 20, 'm'));
    Connect();
    SceneObject::Create("Demo")->AddComponent<DemoGameCenter>();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("User update failed: "); }));
    EXPECT_FALSE(log.Contains("User updated"));
    // The best score is not read after a failed update.
    EXPECT_FALSE(log.Contains("Score:"));
}

TEST_F(SignInTest, TheStatusBarIsSetOnAndroidOnly) {
    // On Android the dimming is the opposite of statusBar: false gives a dimmed bar, true an
    // undimmed one. On other platforms nothing is touched, so the wanted values there are the
    // defaults and the change count is 0.
    struct Case {
        RuntimePlatform platform;
        bool statusBar;
        AndroidStatusBar::States states;
        bool wantDimmed;
        AndroidStatusBar::States wantState;
        int wantChanges;
    };
    using S = AndroidStatusBar::States;
    for (auto c : {Case{RuntimePlatform::Android, false, S::Hidden, true, S::Hidden, 2},
                   Case{RuntimePlatform::Android, true, S::TranslucentOverContent, false, S::TranslucentOverContent, 2},
                   Case{RuntimePlatform::LinuxPlayer, false, S::Hidden, false, S::Visible, 0}}) {
        // Must restore the defaults: the Linux case expects Visible and 0 changes right after a
        // case that left TranslucentOverContent and 2.
        Runtime::Reset();
        Application::SetPlatform(c.platform);
        auto* go = SceneObject::Create("Bar");
        // Kept inactive until the fields are set, because the component applies them on
        // activation. The checks follow without running a frame, so it has to do so at once.
        go->SetActive(false);
        auto* bar = go->AddComponent<AppStatusBar>();
        bar->statusBar = c.statusBar;
        bar->states = c.states;
        go->SetActive(true);
        EXPECT_EQ(AndroidStatusBar::dimmed(), c.wantDimmed);
        EXPECT_EQ(AndroidStatusBar::statusBarState(), c.wantState);
        EXPECT_EQ(AndroidStatusBar::changes(), c.wantChanges);
    }
}

}  // namespace
