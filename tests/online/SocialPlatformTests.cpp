// The client as the platform's social platform: installed by the manager when asked, and answering the platform's
// social calls with the real service's leaderboards.
#include <gtest/gtest.h>

#include "OnlineServiceFixture.h"
#include "engine/sdk/GameServices.h"
#include "engine/social/Social.h"
#include "server/Leaderboards.h"

using namespace online;

namespace {

// Counts how often each screen is asked for, standing in for a scene's own screens.
class ShownScreens : public engine::Behaviour {
    ENGINE_COMPONENT(ShownScreens, engine::Behaviour)
public:
    int achievements = 0;
    int leaderboards = 0;
    void ShowAchievements() { ++achievements; }
    void ShowLeaderboards() { ++leaderboards; }
    // The manager refers to these methods by text, so each one must be entered here under the name
    // the test gives it.
    static void DeclareMethods(engine::MethodTable<ShownScreens>& m) {
        m.Add("ShowAchievements", &ShownScreens::ShowAchievements);
        m.Add("ShowLeaderboards", &ShownScreens::ShowLeaderboards);
    }
};

// Uses the plain client fixture, since installing the platform needs no running service.
class SocialPlatformTest : public ClientFixture {
protected:
    /// A manager made as a scene makes it, over the game-services platform that was active before.
    VornaManager* MakeManagerOverGameServices(bool setAsDefault) {
        // This has to come first, so that the manager finds the game services as the platform it
        // may replace.
        engine::GameServices::Activate();
        auto* go = engine::SceneObject::Create("VornaManager");
        // The object stays inactive until the flag is set, so the manager becomes active with its
        // choice already made.
        go->SetActive(false);
        auto* made = go->AddComponent<VornaManager>();
        made->setAsDefaultSocialPlatform = setAsDefault;
        go->SetActive(true);
        return made;
    }
};

// Adds one leaderboard to the running service, because the calls below report to it and query it.
class SocialCallsTest : public OnlineServiceFixture {
protected:
    void SetUp() override {
        OnlineServiceFixture::SetUp();
        // The base SetUp must have run, as it starts the service whose database is opened here.
        // The temporary database lives until the end of the statement, long enough for Add, which
        // gives a positive number on success.
        ASSERT_GT(server::Leaderboards(*OwnerDatabase()).Add("score", "Best score", ""), 0);
    }
};

}  // namespace

ENGINE_REGISTER_COMPONENT(ShownScreens);

TEST_F(SocialPlatformTest, TheManagerInstallsItsPlatformOnlyWhenAsked) {
    auto* manager = MakeManagerOverGameServices(false);
    EXPECT_EQ(engine::Social::Active(), &engine::GameServices::Instance());
    // The earlier platform is remembered even when the manager does not take its place.
    EXPECT_EQ(manager->defaultSocialPlatform().get(), &engine::GameServices::Instance());

    // Clears the first manager away so the second starts from nothing; the old pointer is replaced
    // right after.
    engine::Runtime::Reset();
    manager = MakeManagerOverGameServices(true);
    EXPECT_EQ(engine::Social::Active(), VornaManager::platform());
    // Although it is no longer the active one, the replaced platform can still be reached through
    // the manager.
    EXPECT_EQ(manager->defaultSocialPlatform().get(), &engine::GameServices::Instance());
    // The platform's local user is the client's: the same empty account until a login.
    auto local = engine::Social::Active()->localUser();
    // Both sides are compared as pointers to the same interface, because a cast to a base class
    // can change the address.
    EXPECT_EQ(local.get(), static_cast<engine::SocialLocalUser*>(VornaManager::localUser().get()));
    EXPECT_FALSE(local->authenticated());
    EXPECT_EQ(local->state(), engine::UserState::Offline);
}

TEST_F(SocialCallsTest, ScoresGoThroughThePlatformToTheService) {
    auto ann = LogIn("ann");
    // Calls go through the engine's interface, as game code that knows nothing of this client
    // would make them.
    engine::SocialPlatform& social = *VornaManager::platform();
    auto local = social.localUser();
    EXPECT_TRUE(local->authenticated());
    EXPECT_EQ(local->userName(), "ann");
    EXPECT_EQ(local->state(), engine::UserState::Playing) << "seen at the login just now";

    EXPECT_TRUE(AwaitFlag([&](auto cb) { social.ReportScore(300, "score", cb); }));
    // The score is passed as a number but travels as text, along with the name of the logged-in
    // user.
    EXPECT_EQ(Last("leaderboards.php", "score").Fields(),
              (Fields{{"action", "score"}, {"Username", "ann"}, {"IdLeaderboard", "score"}, {"Score", "300"}}));
    auto [scores] = Await<std::vector<std::shared_ptr<engine::SocialScore>>>(
        [&](auto cb) { social.LoadScores("score", cb); });
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]->value(), 300);
    // The request named the user by name, but the score that comes back identifies them by id.
    EXPECT_EQ(scores[0]->userID(), ann->id());

    std::shared_ptr<engine::SocialLeaderboard> board = social.CreateLeaderboard();
    board->setId("score");
    // The filter takes ids, not names, and here limits the query to one user.
    board->SetUserFilter({ann->id()});
    board->setTimeScope(engine::TimeScope::AllTime);
    ASSERT_TRUE(AwaitFlag([&](auto cb) { board->LoadScores(cb); }));
    // The board has the local user's score only after the load has answered, so the wait above
    // must come first.
    ASSERT_TRUE(board->localUserScore());
    EXPECT_EQ(board->localUserScore()->formattedValue(), "300");
    EXPECT_EQ(board->maxRange(), 1u);
    EXPECT_EQ(board->title(), "");  // a score query reads no title
    // An unknown board is no error of the transport: the query answers, with no scores.
    std::tie(scores) = Await<std::vector<std::shared_ptr<engine::SocialScore>>>(
        [&](auto cb) { social.LoadScores("missing", cb); });
    EXPECT_TRUE(scores.empty());

    // The service keeps no achievements.
    EXPECT_FALSE(AwaitFlag([&](auto cb) { social.ReportProgress("first-prize", 100, cb); }));
}

TEST_F(SocialCallsTest, TheScreensAreShownByTheObjectsTheManagerNames) {
    auto* screens = engine::SceneObject::Create("Screens")->AddComponent<ShownScreens>();
    engine::SocialPlatform& social = *VornaManager::platform();
    social.ShowAchievementsUI();
    social.ShowLeaderboardUI();
    // With no object or function named, both calls must simply do nothing.
    EXPECT_EQ(screens->achievements + screens->leaderboards, 0) << "nothing is named yet";

    // The names are set after the platform is already in use, so they must be looked up at each
    // call and not once at the start.
    manager->achievementUIObject = screens->sceneObject();
    manager->achievementUIFunction = "ShowAchievements";
    manager->leaderboardUIObject = screens->sceneObject();
    manager->leaderboardUIFunction = "ShowLeaderboards";
    social.ShowAchievementsUI();
    social.ShowLeaderboardUI();
    // The second call makes the two counts differ, so a mix-up of the two screens would show.
    social.ShowLeaderboardUI();
    EXPECT_EQ(screens->achievements, 1);
    EXPECT_EQ(screens->leaderboards, 2);
}
