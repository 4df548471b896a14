// Leaderboards and scores on "leaderboards.php" against the real service.
#include <gtest/gtest.h>

#include "CommaLocale.h"
#include "OnlineServiceFixture.h"
#include "online/Leaderboard.h"
#include "online/VornaReply.h"
#include "server/Leaderboards.h"

using namespace online;

namespace {

// Drives the client against the service through a relay that records the requests and can replace
// a reply. The tests therefore check both what was sent and what the client made of the answer.
class LeaderboardTest : public OnlineServiceFixture {
protected:
    void SetUp() override {
        OnlineServiceFixture::SetUp();
        // The board is written straight to the service's database. Tests then reach it by its
        // number, boardId, or by its code, "score".
        boardId = server::Leaderboards(*OwnerDatabase()).Add("score", "Best score", "Prizes won");
        ASSERT_GT(boardId, 0);
    }
    // Reports for whoever is logged in at the time of the call and returns the flag the callback
    // got. A refusal comes back as false, so callers can test for it.
    bool Report(double value) {
        auto user = VornaManager::localUser();
        Score score(std::to_string(boardId), 0, user, value);
        return AwaitFlag([&](auto cb) { score.ReportScore(cb); });
    }
    // Leaves the id empty, so queries send "score" in the IdLeaderboard field. The cast is needed
    // to reach members such as code and scoreList() that belong to Leaderboard itself.
    static std::shared_ptr<Leaderboard> ByCode() {
        auto board = std::dynamic_pointer_cast<Leaderboard>(VornaManager::platform()->CreateLeaderboard());
        board->code = "score";
        return board;
    }
    // Keeps the board's order, so one comparison covers ranking, owner and number text.
    static std::vector<std::pair<std::string, std::string>> Entries(const Leaderboard& board) {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& s : board.scoreList()) out.emplace_back(s->user()->userName(), s->formattedValue());
        return out;
    }
    // Replaces the reply to one action; returning nullopt lets the rest, such as a login, go
    // through to the service. The strings are captured by value because the override is called
    // after this function has returned.
    void ReplyTo(const std::string& action, std::string body) {
        relay->SetOverride([action, body](const ServiceRelay::Received& r) -> std::optional<std::string> {
            if (r.action != action) return std::nullopt;
            return body;
        });
    }

    std::int64_t boardId = 0;
};

}  // namespace

TEST_F(LeaderboardTest, ReportedScoresComeBackRankedWithTheLocalEntry) {
    LogIn("bob");
    ASSERT_TRUE(Report(70));
    // The value 70.0 travels as "70", without a decimal part.
    EXPECT_EQ(Last("leaderboards.php", "score").Fields(),
              (Fields{{"action", "score"}, {"Username", "bob"}, {"IdLeaderboard", std::to_string(boardId)},
                      {"Score", "70"}}));
    auto ann = LogIn("ann");
    ASSERT_TRUE(Report(1234.0));
    // A lower second score does not replace the first: the list below holds both of ann's entries.
    ASSERT_TRUE(Report(12.5));

    auto board = ByCode();
    EXPECT_TRUE(AwaitFlag([&](auto cb) { board->LoadScores(cb); }));
    // With nothing set, a board from the platform asks for interval 3, page 1 and ten entries.
    EXPECT_EQ(Last("leaderboards.php", "highscore").Fields(),
              (Fields{{"action", "highscore"}, {"IdLeaderboard", "score"}, {"Interval", "3"}, {"UserScope", "0"},
                      {"Page", "1"}, {"Limit", "10"}}));
    // Sorted by value and not by time of report: 1234, then 70, then 12.5.
    EXPECT_EQ(Entries(*board), (std::vector<std::pair<std::string, std::string>>{
                                   {"ann", "1234"}, {"bob", "70"}, {"ann", "12.5"}}));
    EXPECT_EQ(board->scores()[0]->rank(), 1);
    EXPECT_EQ(board->scores()[2]->rank(), 3);
    EXPECT_EQ(board->scores()[0]->value(), 1234);
    EXPECT_EQ(board->scores()[0]->leaderboardID(), std::to_string(boardId));
    // maxRange is the number of pages: three entries at ten a page make 1.
    EXPECT_EQ(board->maxRange(), 1u);
    EXPECT_FALSE(board->loading());
    ASSERT_TRUE(board->localUserScore());
    // Of ann's two entries, the local score is her best, 1234, hence rank 1.
    EXPECT_EQ(board->localUserScore()->rank(), 1);
    EXPECT_EQ(board->localUserScore()->userID(), ann->id());
    EXPECT_EQ(board->localUserScore()->leaderboardID(), "");  // the board is known by its code only

    board->highestScorePerPlayer = true;
    board->SetUserFilter({std::to_string(ann->idLong())});
    // A count of 0 drops the Limit field from the request, while page 1 is still sent.
    board->setRange({1, 0});
    EXPECT_TRUE(AwaitFlag([&](auto cb) { board->LoadScores(cb); }));
    EXPECT_EQ(Last("leaderboards.php", "highscore").Fields(),
              (Fields{{"action", "highscore"}, {"IdLeaderboard", "score"}, {"Interval", "3"}, {"UserScope", "0"},
                      {"GroupPlayer", "1"}, {"IdUsers", std::to_string(ann->idLong())}, {"Page", "1"}}));
    // The user filter removes bob, and one entry per player removes ann's 12.5, which leaves a
    // single row.
    EXPECT_EQ(Entries(*board), (std::vector<std::pair<std::string, std::string>>{{"ann", "1234"}}));
}

TEST_F(LeaderboardTest, TheIntervalFollowsTheCustomScopeThenTheTimeScope) {
    struct Case {
        eLeaderboardTimeScope custom;
        engine::TimeScope time;
        const char* interval;
    };
    // Any custom scope but None wins, so Month with Today gives "1". With None the time scope
    // decides: Today gives "3", Week "2" and AllTime "0". The value 5 lies outside the named
    // scopes and gives "3" even with AllTime, so it does not fall through to the time scope.
    const Case cases[] = {
        {eLeaderboardTimeScope::Month, engine::TimeScope::Today, "1"},
        {eLeaderboardTimeScope::None, engine::TimeScope::Today, "3"},
        {eLeaderboardTimeScope::None, engine::TimeScope::Week, "2"},
        {eLeaderboardTimeScope::None, engine::TimeScope::AllTime, "0"},
        {static_cast<eLeaderboardTimeScope>(5), engine::TimeScope::AllTime, "3"},
    };
    LogIn("ann");
    for (auto& c : cases) {
        auto board = ByCode();
        board->customTimescope = c.custom;
        board->setTimeScope(c.time);
        board->sumScoresPerPlayer = true;
        board->setUserScope(engine::UserScope::FriendsOnly);
        EXPECT_TRUE(AwaitFlag([&](auto cb) { board->LoadScores(cb); }));
        auto fields = Last("leaderboards.php", "highscore").Fields();
        // The fields are read by position below, so a shorter request has to stop the test here.
        ASSERT_GE(fields.size(), 5u);
        // Positions 0 and 1 hold the action and IdLeaderboard, so the interval comes third.
        EXPECT_EQ(fields[2], (ServiceRelay::Field{"Interval", c.interval}));
        EXPECT_EQ(fields[3], (ServiceRelay::Field{"UserScope", "1"}));
        // SumPlayer takes the place right after UserScope, where GroupPlayer stands when the
        // highest score per player is asked for.
        EXPECT_EQ(fields[4], (ServiceRelay::Field{"SumPlayer", "1"}));
    }
}

TEST_F(LeaderboardTest, LoadDescribesTheBoardAndResetsItsRange) {
    // Await hands back the callback's arguments as values, so the error text can be kept although
    // the callback takes it by reference.
    auto [board, error] = Await<LeaderboardPtr, const std::string&>(
        [&](auto cb) { Leaderboard::Load(std::to_string(boardId), cb); });
    ASSERT_TRUE(board) << error;
    EXPECT_EQ(Last("leaderboards.php", "load").Fields(),
              (Fields{{"action", "load"}, {"IdLeaderboard", std::to_string(boardId)}}));
    EXPECT_EQ(board->id(), std::to_string(boardId));
    EXPECT_EQ(board->code, "score");
    EXPECT_EQ(board->title(), "Best score");
    EXPECT_EQ(board->description(), "Prizes won");
    // Load replaces the defaults seen on a new board: the range becomes 0 and 0, and the time
    // scope AllTime, which is sent as interval 0 below.
    EXPECT_EQ(board->range().from, 0);
    EXPECT_EQ(board->range().count, 0);
    EXPECT_EQ(board->timeScope(), engine::TimeScope::AllTime);

    // A loaded board asks for page 0 and no limit until its range is set.
    EXPECT_TRUE(AwaitFlag([&](auto cb) { board->LoadScores(cb); }));
    auto fields = Last("leaderboards.php", "highscore").Fields();
    // Limit would follow Page, so Page in last place shows that no limit was sent.
    EXPECT_EQ(fields.back(), (ServiceRelay::Field{"Page", "0"}));
    EXPECT_EQ(fields[2], (ServiceRelay::Field{"Interval", "0"}));

    // The same variables are filled again, so the null board here also shows that nothing of the
    // first load is kept.
    std::tie(board, error) = Await<LeaderboardPtr, const std::string&>([&](auto cb) { Leaderboard::Load("404", cb); });
    EXPECT_FALSE(board);
    EXPECT_EQ(error, "Leaderboard not found");
}

TEST_F(LeaderboardTest, ASecondQueryWhileOneIsUnderWayAnswersFalseAtOnce) {
    auto board = ByCode();
    // Both callbacks write to these locals by reference, so the test has to wait for the first
    // query before it returns.
    std::optional<bool> first, second;
    board->LoadScores([&](bool ok) { first = ok; });
    // The mark is set inside LoadScores, before any frame has run; that is what lets the second
    // call see the first.
    EXPECT_TRUE(board->loading());
    board->LoadScores([&](bool ok) { second = ok; });
    // No frame has been run in between, so the second callback must have been called from within
    // LoadScores itself.
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(*second);
    ASSERT_TRUE(RunUntil([&] { return first.has_value(); }));
    EXPECT_TRUE(*first);
    // One recorded request shows that the second query was dropped and not queued behind the
    // first.
    EXPECT_EQ(relay->Requests("leaderboards.php", "highscore").size(), 1u);
}

TEST_F(LeaderboardTest, ARefusedOrIncompleteQueryAnswersFalseWithNoScores) {
    auto board = std::make_shared<Leaderboard>();
    board->setId("999");
    EXPECT_FALSE(AwaitFlag([&](auto cb) { board->LoadScores(cb); }));  // "Leaderboard not found"
    EXPECT_TRUE(board->scores().empty());
    EXPECT_FALSE(board->loading());

    // The reply has a result and a page count but neither "success" nor "total". Nothing of it may
    // reach the board: the list stays empty, and maxRange is 0 and not 3.
    ReplyTo("highscore", R"({"pages":3,"results":[{"IdLeaderboard":"1","Rank":1,"User":"{}","Score":5}]})");
    EXPECT_FALSE(AwaitFlag([&](auto cb) { board->LoadScores(cb); }));
    EXPECT_TRUE(board->scores().empty());
    EXPECT_EQ(board->maxRange(), 0u);
}

TEST_F(LeaderboardTest, ScoresAreReadThroughTheirText) {
    LogIn("ann");
    // Numbers come both as JSON numbers and as strings, and the user both as a JSON text and as an
    // object. Both spellings have to give the same kind of score.
    ReplyTo("highscore", R"({"success":true,"total":25,"pages":"3","localScore":{"Rank":"4","Score":"-2.7"},"results":[)"
                         R"({"IdLeaderboard":7,"Rank":"1","User":"{\"Id\":\"42\",\"Username\":\"zed\"}","Score":"1234.0"},)"
                         R"({"IdLeaderboard":"7","Rank":2,"User":{"Id":43,"Username":"kim"},"Score":99.5}]})");
    auto board = ByCode();
    // The local entry in the reply names no board, so its leaderboardID is taken from the id set
    // here. With a code alone it would be empty, as in the ranking test.
    board->setId("7");
    ASSERT_TRUE(AwaitFlag([&](auto cb) { board->LoadScores(cb); }));
    ASSERT_EQ(board->scores().size(), 2u);
    auto& first = *board->scores()[0];
    EXPECT_EQ(first.leaderboardID(), "7");
    EXPECT_EQ(first.rank(), 1);
    EXPECT_EQ(first.userID(), "42");
    // The text is built from the number and not copied from the reply: "1234.0" becomes "1234".
    EXPECT_EQ(first.formattedValue(), "1234");
    EXPECT_EQ(first.value(), 1234);
    EXPECT_EQ(board->scoreList()[1]->user()->userName(), "kim");
    EXPECT_EQ(board->scores()[1]->formattedValue(), "99.5");
    EXPECT_EQ(board->maxRange(), 3u);
    ASSERT_TRUE(board->localUserScore());
    EXPECT_EQ(board->localUserScore()->rank(), 4);
    // The whole-number value drops the fraction towards zero, so -2.7 gives -2; rounding down
    // would give -3.
    EXPECT_EQ(board->localUserScore()->value(), -2);
    EXPECT_EQ(board->localUserScore()->leaderboardID(), "7");

    // The next reply has no local entry: the one left by this query goes.
    ReplyTo("highscore", R"({"success":true,"total":0,"pages":0,"results":[]})");
    ASSERT_TRUE(AwaitFlag([&](auto cb) { board->LoadScores(cb); }));
    EXPECT_FALSE(board->localUserScore());
    // A total of 0 with an empty list is a good answer, unlike a reply that lacks its total.
    EXPECT_TRUE(board->scores().empty());
}

TEST_F(LeaderboardTest, OneUsersEntriesKeepTheirCodes) {
    auto ann = LogIn("ann");
    ASSERT_TRUE(Report(40));
    auto board = ByCode();
    // With both id and code set, the id is what goes into the request.
    board->setId(std::to_string(boardId));
    auto [score, page, error] = Await<ScorePtr, int, const std::string&>(
        [&](auto cb) { board->LoadScoresByUser(ann, eLeaderboardInterval::Total, 5, cb); });
    ASSERT_TRUE(score) << error;
    EXPECT_EQ(Last("leaderboards.php", "highscore_account").Fields(),
              (Fields{{"action", "highscore_account"}, {"Id", ann->id()}, {"IdLeaderboard", std::to_string(boardId)},
                      {"Interval", "0"}, {"Limit", "5"}}));
    EXPECT_EQ(score->leaderboardCode(), "score");
    EXPECT_EQ(score->rank(), 1);
    EXPECT_EQ(score->formattedValue(), "40");
    // Compares pointers: the score carries the very User object passed in, not a new one built
    // from the reply.
    EXPECT_EQ(score->user(), ann);
    EXPECT_EQ(page, 1);

    // The static form asks across boards, so it sends neither IdLeaderboard nor Limit, and each
    // score has to name its own board.
    auto [scores, allError] = Await<std::vector<ScorePtr>, const std::string&>(
        [&](auto cb) { Leaderboard::LoadScoresByUser(ann, eLeaderboardInterval::Month, cb); });
    EXPECT_EQ(allError, "");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]->leaderboardID(), std::to_string(boardId));
    EXPECT_EQ(scores[0]->leaderboardCode(), "score");
    EXPECT_EQ(Last("leaderboards.php", "highscore_account").Fields(),
              (Fields{{"action", "highscore_account"}, {"Id", ann->id()}, {"Interval", "1"}}));

    // Another account has no entry: no score, page 1, and the service's reason.
    auto bob = LogIn("bob");
    std::tie(score, page, error) = Await<ScorePtr, int, const std::string&>(
        [&](auto cb) { board->LoadScoresByUser(bob, eLeaderboardInterval::Total, 5, cb); });
    // Having no entry is reported as a null score with a reason, so callers must check the score
    // before using it.
    EXPECT_FALSE(score);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(error, "No score");
}

TEST_F(LeaderboardTest, ReportsNeedALoggedInAccountAndItsOwnName) {
    EXPECT_FALSE(Report(5));  // nobody is logged in
    auto ann = LogIn("ann");
    // This user is built from JSON and never logged in. Its name goes out with the report, and the
    // service refuses it because the session belongs to ann.
    auto bob = std::make_shared<User>(R"({"Id":1,"Username":"bob"})");
    Score forged(std::to_string(boardId), 0, bob, 10);
    EXPECT_FALSE(AwaitFlag([&](auto cb) { forged.ReportScore(cb); }));
    // Without a user the Username field is left out, and the service accepts the report for the
    // logged-in account.
    Score anonymous(std::to_string(boardId), 0, nullptr, 3);
    EXPECT_TRUE(AwaitFlag([&](auto cb) { anonymous.ReportScore(cb); }));
    EXPECT_EQ(Last("leaderboards.php", "score").Fields(),
              (Fields{{"action", "score"}, {"IdLeaderboard", std::to_string(boardId)}, {"Score", "3"}}));
}

TEST_F(LeaderboardTest, ScoreTextsUseAPointWhateverTheLocale) {
    LogIn("ann");
    CommaLocale comma(dir);
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    // Shows that the comma is really in force for C formatting. Without this check the test could
    // pass under a locale that prints a point anyway.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 12.5);
    ASSERT_STREQ(probe, "12,5");

    ASSERT_TRUE(Report(12.5));
    EXPECT_EQ(Last("leaderboards.php", "score").Fields().back(), (ServiceRelay::Field{"Score", "12.5"}));
    auto board = ByCode();
    ASSERT_TRUE(AwaitFlag([&](auto cb) { board->LoadScores(cb); }));
    ASSERT_EQ(board->scores().size(), 1u);
    // Covers the way back: a parser that followed the locale would stop at the point and read 12.
    EXPECT_EQ(board->scoreList()[0]->valueDouble(), 12.5);
    EXPECT_EQ(board->scores()[0]->formattedValue(), "12.5");
    // Very large values switch to exponent form, with a capital E and a signed exponent.
    EXPECT_EQ(Score("1", 1, nullptr, 1e15).formattedValue(), "1E+15");
    // The sum is stored as 0.30000000000000004, so the text must be rounded to fewer digits than
    // the double holds.
    EXPECT_EQ(Score("1", 1, nullptr, 0.1 + 0.2).formattedValue(), "0.3");
}

TEST_F(LeaderboardTest, AQueryNeedsAnIdOrACode) {
    auto board = std::dynamic_pointer_cast<Leaderboard>(VornaManager::platform()->CreateLeaderboard());
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->id().empty());
    EXPECT_TRUE(board->code.empty());
    try {
        // The mistake is reported by an exception and not through the callback, which is empty
        // here.
        board->LoadScores({});
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "You must specify the leaderboard's id or code to load the scores");
    }
    // The check comes before the board is marked as loading, so it can be queried again once an id
    // or code is set.
    EXPECT_FALSE(board->loading());
}
