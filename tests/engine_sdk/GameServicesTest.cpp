/*
 * Exercises sign-in, score and achievement reports, and saved games against a local store that
 * stands behind the service. Requests reply through callbacks on a later frame, so the tests make
 * a call, advance frames and only then look at the reply. The fixture starts the service with
 * saved games enabled, and most tests sign in before doing anything else. Resetting the instance
 * plays the part of a restart: objects in memory go, while the store's files remain and show what
 * was really kept.
 */
#include <gtest/gtest.h>

#include "engine/sdk/GameServices.h"
#include "engine/sdk/GameServicesStore.h"
#include "engine/social/Social.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class GameServicesTest : public RuntimeTest {
protected:
    // The instance has to be initialised before gs() is used, and saved games are switched on in
    // the configuration passed to it.
    void SetUp() override {
        RuntimeTest::SetUp();
        GameServicesConfig config;
        config.enableSavedGames = true;
        GameServices::InitializeInstance(config);
    }
    GameServices& gs() { return GameServices::Instance(); }
    // The assertion leaves this helper alone when it fails; the calling test carries on, so later
    // failures there may merely follow from a failed sign-in.
    void SignIn(const std::string& name = "Mia") {
        GameServicesStore::SetDeviceAccount(name);
        gs().Authenticate(nullptr);
        Frames(1);
        ASSERT_TRUE(gs().IsAuthenticated());
    }
    // Gives back null when the open does not succeed, so callers assert on the result first. The
    // callback writes to a local by reference, which works because the reply arrives during
    // Frames, before this function returns.
    SavedGameMetadataPtr OpenManual(const std::string& name) {
        SavedGameMetadataPtr opened;
        gs().SavedGame().OpenWithManualConflictResolution(
            name, DataSource::ReadCacheOrNetwork, true, nullptr,
            [&](SavedGameRequestStatus s, const SavedGameMetadataPtr& m) {
                if (s == SavedGameRequestStatus::Success) opened = m;
            });
        Frames(1);
        return opened;
    }
};

TEST_F(GameServicesTest, SignInAnswersAFrameLaterWithTheDeviceAccount) {
    GameServicesStore::SetDeviceAccount("Mia");
    // An optional tells no reply yet apart from a reply of false.
    std::optional<bool> reply;
    gs().Authenticate([&](bool ok) { reply = ok; });
    EXPECT_FALSE(reply.has_value()) << "a reply never comes inside the call";
    Frames(1);
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(*reply);
    EXPECT_EQ(gs().GetUserDisplayName(), "Mia");
}

TEST_F(GameServicesTest, SignInFailsWithoutAnAccountOrWhenAsked) {
    std::optional<bool> reply;
    // No device account is set at this point, and that alone makes the sign-in fail.
    gs().Authenticate([&](bool ok) { reply = ok; });
    Frames(1);
    EXPECT_FALSE(*reply);
    EXPECT_EQ(gs().GetUserDisplayName(), "");

    GameServicesStore::SetDeviceAccount("Mia");
    // An account exists now, so the failure can come from the flag alone. This attempt also goes
    // through the local user, which leads to the same sign-in.
    gs().failNextSignIn = true;
    gs().localUser()->Authenticate([&](bool ok) { reply = ok; });
    Frames(1);
    EXPECT_FALSE(*reply);
    EXPECT_FALSE(Social::Active());
    // Initialising the service does not make it the active social platform; Activate does.
    GameServices::Activate();
    EXPECT_EQ(Social::Active(), &gs());
}

TEST_F(GameServicesTest, ReportsNeedTheSignInAndAreKeptInFiles) {
    std::vector<bool> replies;
    // Sent before the sign-in, so it is answered with false and its score of 5 must not show up in
    // the store later.
    gs().ReportScore(5, "board", [&](bool ok) { replies.push_back(ok); });
    Frames(1);
    SignIn();
    gs().ReportScore(7, "board", [&](bool ok) { replies.push_back(ok); });
    gs().ReportProgress("ach", 100.0, [&](bool ok) { replies.push_back(ok); });
    gs().IncrementAchievement("inc", 5, [&](bool ok) { replies.push_back(ok); });
    // Five requests yield four replies because this one has no callback, yet its steps still
    // count: 5 + 5 = 10.
    gs().IncrementAchievement("inc", 5, nullptr);
    Frames(1);
    EXPECT_EQ(replies, (std::vector<bool>{false, true, true, true}));

    GameServices::ResetInstance();  // a restart: the files stay
    auto scores = GameServicesStore::scores();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].board, "board");
    // The accepted 7 is the single stored score, which confirms that the refused 5 was not queued
    // for later.
    EXPECT_EQ(scores[0].score, 7);
    auto achievements = GameServicesStore::achievements();
    ASSERT_EQ(achievements.size(), 2u);
    EXPECT_EQ(achievements[0].percent, 100.0);
    EXPECT_EQ(achievements[1].steps, 10);
}

TEST_F(GameServicesTest, SavedGameCommitsAndReadsBackAfterARestart) {
    SignIn();
    // Opening creates the save when none exists, and the returned version is open, which a commit
    // requires.
    auto game = OpenManual("myTick");
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->isOpen);
    std::optional<SavedGameRequestStatus> committed;
    gs().SavedGame().CommitUpdate(game, {}, {'4', '2'},
                                  [&](SavedGameRequestStatus s, const SavedGameMetadataPtr&) { committed = s; });
    Frames(1);
    EXPECT_EQ(committed, SavedGameRequestStatus::Success);

    // The committed version is closed: committing it again is refused.
    gs().SavedGame().CommitUpdate(game, {}, {'1'},
                                  [&](SavedGameRequestStatus s, const SavedGameMetadataPtr&) { committed = s; });
    Frames(1);
    EXPECT_EQ(committed, SavedGameRequestStatus::BadInputError);

    GameServices::ResetInstance();
    // A reset drops the configuration and the sign-in as well, so both are repeated before the
    // save can be opened.
    GameServicesConfig config;
    config.enableSavedGames = true;
    GameServices::InitializeInstance(config);
    SignIn();
    // The earlier version was closed by its commit, so a fresh open is needed to read the data.
    game = OpenManual("myTick");
    ASSERT_TRUE(game);
    SavedGameBytes read;
    gs().SavedGame().ReadBinaryData(game, [&](SavedGameRequestStatus, const SavedGameBytes& b) { read = b; });
    Frames(1);
    EXPECT_EQ(std::string(read.begin(), read.end()), "42");
}

TEST_F(GameServicesTest, OpensAreRefusedWithoutSignInOrWithUnsafeNames) {
    std::vector<SavedGameRequestStatus> statuses;
    auto record = [&](SavedGameRequestStatus s, const SavedGameMetadataPtr&) { statuses.push_back(s); };
    auto& saves = gs().SavedGame();
    // Sent while signed out, so it is refused for that reason although the name itself is valid.
    saves.OpenWithManualConflictResolution("myTick", DataSource::ReadCacheOrNetwork, true, nullptr, record);
    Frames(1);
    SignIn();
    // These names would climb out of a folder, be empty, start with a dot or contain a path
    // separator; all four are answered as bad input.
    for (const char* name : {"../prefs", "", ".hidden", "a/b"})
        saves.OpenWithAutomaticConflictResolution(name, DataSource::ReadCacheOrNetwork,
                                                  ConflictResolutionStrategy::UseLongestPlaytime, record);
    // The prepared failure hits the open that follows it and not the four already requested.
    // Replies arrive in call order, which the expected list relies on.
    saves.FailNextOpen(SavedGameRequestStatus::TimeoutError);
    saves.OpenWithManualConflictResolution("myTick", DataSource::ReadCacheOrNetwork, true, nullptr, record);
    Frames(1);
    using S = SavedGameRequestStatus;
    EXPECT_EQ(statuses, (std::vector<S>{S::AuthenticationError, S::BadInputError, S::BadInputError,
                                        S::BadInputError, S::BadInputError, S::TimeoutError}));
}

TEST_F(GameServicesTest, AnInjectedConflictIsResolvedByTheGamesChoice) {
    SignIn();
    auto& saves = gs().SavedGame();
    // The base version holds 7 and the competing one has no data at all.
    saves.InjectConflict("myTick", std::string("7"), std::nullopt);
    // The second optional starts out filled, so finding it empty later proves that the handler ran
    // and passed none.
    std::optional<SavedGameBytes> baseData, unmergedData{SavedGameBytes{}};
    SavedGameMetadataPtr opened;
    saves.OpenWithManualConflictResolution(
        "myTick", DataSource::ReadCacheOrNetwork, true,
        [&](const std::shared_ptr<ConflictResolver>& r, const SavedGameMetadataPtr& base,
            const std::optional<SavedGameBytes>& bd, const SavedGameMetadataPtr&,
            const std::optional<SavedGameBytes>& ud) {
            baseData = bd;
            unmergedData = ud;
            // The open stays unfinished until the handler chooses a version; this picks the base.
            r->ChooseMetadata(base);
        },
        [&](SavedGameRequestStatus, const SavedGameMetadataPtr& m) { opened = m; });
    // Choosing a version takes another round, so the conflict and the final reply need two frames.
    Frames(2);
    ASSERT_TRUE(baseData);
    EXPECT_EQ(std::string(baseData->begin(), baseData->end()), "7");
    EXPECT_FALSE(unmergedData) << "a version without data arrives as none";
    ASSERT_TRUE(opened);
    // Reading the store directly shows that the chosen version was written, not merely returned.
    EXPECT_EQ(GameServicesStore::ReadSave("myTick"), (SavedGameBytes{'7'}));
}

TEST_F(GameServicesTest, AutomaticResolutionKeepsTheLongestPlayTime) {
    SignIn();
    auto& saves = gs().SavedGame();
    // The versions carry play times of 10 and 20, so the second one, holding 2, has to win.
    saves.InjectConflict("myTick", std::string("1"), std::string("2"), 10.0, 20.0);
    SavedGameMetadataPtr opened;
    saves.OpenWithAutomaticConflictResolution("myTick", DataSource::ReadCacheOrNetwork,
                                              ConflictResolutionStrategy::UseLongestPlaytime,
                                              [&](SavedGameRequestStatus, const SavedGameMetadataPtr& m) { opened = m; });
    // The strategy decides without a handler, so one frame is enough here.
    Frames(1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(GameServicesStore::ReadSave("myTick"), (SavedGameBytes{'2'}));
}

}  // namespace
