// What the operations of the directory, contacts, leaderboards, mail and news do before the client is ready.
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "online/Leaderboard.h"
#include "online/Mail.h"
#include "online/News.h"
#include "online/VornaException.h"

using namespace online;

namespace {

class GuardTest : public ClientFixture {
protected:
    // The call has to throw before it returns. A missing error is recorded without ending the
    // test, so the remaining calls in a list are still tried.
    static void ExpectRaises(const std::function<void()>& call, const char* message) {
        try {
            call();
            ADD_FAILURE() << "no error, expected " << message;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
};

}  // namespace

TEST_F(GuardTest, EveryDirectoryAndContactOperationNeedsAnInitialisedClient) {
    // A manager without credentials never finishes its handshake.
    MakeManager("http://127.0.0.1:9/", "", "");
    // Gives the manager a few frames to work in, so the assertion below does not pass merely
    // because nothing has run yet.
    engine::Runtime::RunFrames(3);
    ASSERT_FALSE(VornaManager::isInitialized());
    auto local = VornaManager::localUser();
    // The callbacks are empty, so a thrown error is the one way these calls can report.
    const std::vector<std::function<void()>> calls = {
        [] { User::Load(std::vector<std::int64_t>{1}, {}); },
        [] { User::Load(std::vector<std::string>{"ann"}, {}); },
        [] { User::Load(std::int64_t{1}, User::UserCallback{}); },
        [] { User::Load("ann", User::UserCallback{}); },
        [&] { local->Load(std::function<void(bool)>{}); },
        [&] { User::Load(std::vector<UserPtr>{local}, {}); },
        [] { User::Load("", "", {}, false, 1, 10, {}); },
        [] { User::Random({}, 1, {}); },
        [] { User::LoadPlatform({"a"}, {"b", "c"}, {}); },
        [&] { local->LoadFriends({}); },
        [&] { local->GetContact("", {}); },
        [&] { local->AddContact("ann", eContactType::Friend, {}); },
        [&] { local->RemoveContact("ann", {}); },
        [] { VornaManager::platform()->CreateLeaderboard(); },
        [] { Score("1", 1, nullptr, 5).ReportScore({}); },
    };
    for (auto& call : calls) ExpectRaises(call, "Vorna Manager not initialized");
    // LoadPlatform above got one key and two ids. The absence of the length complaint shows that
    // readiness is checked before the arguments.
    EXPECT_FALSE(log.Contains("Platform Key and Id arrays must have the same length"));
}

TEST_F(GuardTest, LeaderboardMailAndNewsLoadsNeedAManager) {
    // Here there is no manager at all, whereas the test above has one that is not initialised; the
    // message is the same.
    ASSERT_EQ(VornaManager::instance(), nullptr);
    // The code is filled in so that LoadScores cannot fail for want of an id or code instead.
    auto board = std::make_shared<Leaderboard>();
    board->code = "score";
    const std::vector<std::function<void()>> calls = {
        [] { Leaderboard::Load("1", {}); },
        [&] { board->LoadScores({}); },
        [] { Mail::Load(eMailList::Received, 1, 10, {}); },
        [] { Mail::Send(std::int64_t{1}, "s", "m", false, {}); },
        [] { Mail::Count({}, {}, {}); },
        [] { News::Load(1, 10, {}); },
    };
    for (auto& call : calls) ExpectRaises(call, "Vorna Manager not initialized");
    // A refused query must not leave the board marked as loading, or later queries on it would be
    // turned away.
    EXPECT_FALSE(board->loading());
}
