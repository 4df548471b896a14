/*
 * Follows one number between SaveSystem's monkey field, the local preference "myTick" and the
 * saved game of the same name. SignIn prepares the game services, Make creates the component, and
 * Cloud reads the stored bytes back as text. Saved-game requests finish over later frames, so the
 * tests run frames between a request and its check.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/sdk/GameServices.h"
#include "engine/sdk/GameServicesStore.h"
#include "game/SaveSystem.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class SaveSystemTest : public GameTest {
protected:
    // Saved games are enabled before the instance is created and the account is set before
    // authenticating; the frame lets the sign-in finish.
    void SignIn() {
        GameServicesConfig config;
        config.enableSavedGames = true;
        GameServices::InitializeInstance(config);
        GameServicesStore::SetDeviceAccount("Mia");
        GameServices::Instance().Authenticate(nullptr);
        Frames(1);
    }
    SaveSystem* Make() {
        auto* s = SceneObject::Create("Save")->AddComponent<SaveSystem>();
        return s;
    }
    // A missing save reads as empty text, so a comparison fails instead of throwing.
    std::string Cloud() {
        auto bytes = GameServicesStore::ReadSave("myTick").value_or(SavedGameBytes{});
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(SaveSystemTest, FirstStartWithoutGameServicesWrites42Locally) {
    auto* s = Make();
    Frames(1);
    EXPECT_EQ(Prefs::GetString("myTick"), "42");
    EXPECT_EQ(s->monkey, 42);
    EXPECT_EQ(SaveSystem::Instance(), s);
}

TEST_F(SaveSystemTest, FirstStartSignedInCommitsTheLocalValueReadBeforeTheOpenCompletes) {
    // Signing in must come before Make: the start then takes 20, where the test above gets 42.
    SignIn();
    auto* s = Make();
    Frames(1);
    EXPECT_EQ(s->monkey, 20) << "the local value is read while the open is under way";
    Frames(3);
    EXPECT_EQ(Cloud(), "20");
    EXPECT_EQ(Prefs::GetString("myTick"), "20");
    ASSERT_EQ(GameServices::Instance().SavedGame().commits().size(), 1u);
    EXPECT_TRUE(GameServices::Instance().SavedGame().commits()[0].isEmpty()) << "an empty metadata change";

    s->SetMonkey(7);
    s->SaveData();
    Frames(3);
    // Overwrites the number in memory, so a 7 can only come from the load.
    s->SetMonkey(0);
    s->LoadData();
    Frames(3);
    EXPECT_EQ(s->monkey, 7) << "loaded back from the saved game";
}

TEST_F(SaveSystemTest, ConflictsKeepTheLargerNumber) {
    struct Case {
        std::optional<std::string> base, unmerged;
        const char* kept;
    };
    // The comparison is by number: "12" beats "7", though as text "7" would sort higher. A side
    // that is absent or not a number loses to one that holds a number.
    const Case cases[] = {
        {"7", "12", "12"}, {"12", "7", "12"}, {"5", "5", "5"}, {std::nullopt, "3", "3"}, {"9", std::nullopt, "9"},
        {"x", "4", "4"},   {"4", "x", "4"},
    };
    SignIn();
    auto* s = Make();
    // Lets the first start's own open and commit finish, so the injected conflict meets the load
    // below.
    Frames(4);
    for (const Case& c : cases) {
        GameServices::Instance().SavedGame().InjectConflict("myTick", c.base, c.unmerged);
        s->LoadData();
        Frames(4);
        EXPECT_EQ(Cloud(), c.kept) << c.base.value_or("none") << " vs " << c.unmerged.value_or("none");
    }
}

TEST_F(SaveSystemTest, LocalSavingWhenCloudDataIsOffOrTheOpenFails) {
    SignIn();
    auto* s = Make();
    Frames(4);
    s->isCloudDataLoaded = false;
    s->SetMonkey(99);
    s->SaveData();
    // Checked without running a frame: the local write happens inside SaveData.
    EXPECT_EQ(Prefs::GetString("myTick"), "99");
    Frames(3);
    EXPECT_EQ(Cloud(), "20") << "saving stayed local";
    s->LoadData();
    Frames(4);
    EXPECT_EQ(s->monkey, 20) << "loading still uses the saved game";

    s->isCloudDataLoaded = true;
    s->SetMonkey(55);
    // The failed open makes this save fall back to the preference, and the saved game keeps 20.
    GameServices::Instance().SavedGame().FailNextOpen(SavedGameRequestStatus::TimeoutError);
    s->SaveData();
    Frames(3);
    EXPECT_EQ(Prefs::GetString("myTick"), "55");
    EXPECT_EQ(Cloud(), "20");

    GameServices::Instance().SavedGame().FailNextRead(SavedGameRequestStatus::InternalError);
    // 1 differs from both the saved 20 and the local 55, so a fallback to either would show.
    s->SetMonkey(1);
    s->LoadData();
    Frames(4);
    EXPECT_EQ(s->monkey, 1) << "a failed read changes nothing";
}

TEST_F(SaveSystemTest, PickerAndNamedOpenOnlyWhileSignedIn) {
    auto* s = Make();
    Frames(1);
    s->ShowSelectUI();
    EXPECT_FALSE(GameServices::Instance().SavedGame().lastSelectUI());
    SignIn();
    s->ShowSelectUI();
    auto request = GameServices::Instance().SavedGame().lastSelectUI();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->title, "Number of visits");
    EXPECT_EQ(request->maxDisplayed, 5u);
    EXPECT_FALSE(request->showCreate);
    EXPECT_TRUE(request->showDelete);

    // Text that cannot be parsed gives 42, the same number as a first start without game services.
    Prefs::SetString("myTick", "not a number");
    LogCapture log;
    s->LoadLocal();
    EXPECT_EQ(s->monkey, 42);
    EXPECT_TRUE(log.Contains("not a whole number"));
}

}  // namespace
