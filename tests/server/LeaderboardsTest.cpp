/*
 * Reports scores over the service's endpoints and checks how they are ranked, paged, grouped and
 * filtered. SetUp adds one board straight to the database and logs in three accounts; the tests
 * then send scores with Report, ask for lists with Highscore and compare the name and score pairs
 * that Entries takes from the replies. The expected ranks and totals hold only if the board starts
 * each test without scores.
 */
#include "ServiceFixture.h"

#include "server/Database.h"
#include "server/Leaderboards.h"

namespace server_test {
namespace {

class LeaderboardsTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it touches the database.
    if (IsSkipped()) return;
    auto db = OwnerDatabase();
    ASSERT_TRUE(db);
    // Add returns the new board's id. The code "score" is a second way to name the board, and the
    // tests use both.
    board_ = server::Leaderboards(*db).Add("score", "Best score", "Prizes won");
    ann_ = Account("ann", &annId_);
    bob_ = Account("bob", &bobId_);
    cat_ = Account("cat", &catId_);
  }

  // An empty board means the fixture's own, named by id; other text is sent as it stands, so a
  // code works too. The reply is returned unchecked.
  Json Report(TestClient& client, const std::string& score, const std::string& board = "") {
    return client.Call("leaderboards.php", "score",
                       {{"IdLeaderboard", board.empty() ? std::to_string(board_) : board}, {"Score", score}});
  }

  // The extra fields go after the defaults because a repeated field must override: the friends
  // test passes UserScope 1 and relies on it replacing the 0 set here.
  Json Highscore(TestClient& client, Fields extra) {
    Fields fields{{"IdLeaderboard", std::to_string(board_)}, {"Interval", "0"}, {"UserScope", "0"}};
    fields.insert(fields.end(), extra.begin(), extra.end());
    return client.Call("leaderboards.php", "highscore", fields);
  }

  // The reply must contain "results", as a const Json cannot add a missing key. Each "User" is
  // JSON text in a string and is parsed again.
  static std::vector<std::pair<std::string, double>> Entries(const Json& reply) {
    std::vector<std::pair<std::string, double>> entries;
    for (const auto& r : reply["results"]) {
      Json user = Json::parse(r["User"].get<std::string>());
      // An account's GUID also serves as its session token, so it must not show up in a list that
      // other players can read.
      EXPECT_FALSE(user.contains("GUID"));
      entries.emplace_back(user["Username"], r["Score"].get<double>());
    }
    return entries;
  }

  int64_t board_ = 0, annId_ = 0, bobId_ = 0, catId_ = 0;
  // Each client has its own logged-in session, and whose client asks matters: localScore describes
  // the caller.
  std::unique_ptr<TestClient> ann_, bob_, cat_;
};

using EntryList = std::vector<std::pair<std::string, double>>;

TEST_P(LeaderboardsTest, LoadDescribesTheBoardByIdOrCode) {
  Json byId = ann_->Call("leaderboards.php", "load", {{"IdLeaderboard", std::to_string(board_)}});
  ASSERT_EQ(byId["success"], true);
  EXPECT_EQ(TestClient::Message(byId),
            (Json{{"Id", board_}, {"Code", "score"}, {"Title", "Best score"}, {"Description", "Prizes won"}}));
  EXPECT_EQ(TestClient::Message(ann_->Call("leaderboards.php", "load", {{"IdLeaderboard", "score"}}))["Id"], board_);
  // "404" is neither the id nor the code of a board here.
  EXPECT_EQ(ann_->Call("leaderboards.php", "load", {{"IdLeaderboard", "404"}})["message"], "Leaderboard not found");
}

TEST_P(LeaderboardsTest, HighscoresRankPagesAndGroupPerPlayer) {
  // Four scores from three players, so ann appears twice in a plain list. Cat's is sent by the
  // board's code and must land on the same board.
  Report(*ann_, "50");
  Report(*ann_, "70");
  Report(*bob_, "60");
  Report(*cat_, "12.5", "score");

  Json all = Highscore(*bob_, {{"Page", "1"}, {"Limit", "10"}});
  EXPECT_EQ(Entries(all), (EntryList{{"ann", 70}, {"bob", 60}, {"ann", 50}, {"cat", 12.5}}));
  EXPECT_EQ(all["results"][0]["Rank"], 1);
  EXPECT_EQ(all["results"][0]["Score"].dump(), "70");  // whole scores are written without a fraction
  // Bob is the one asking, and his 60 stands second, behind ann's 70.
  EXPECT_EQ(all["localScore"], (Json{{"Rank", 2}, {"Score", 60}}));

  // Four entries at three a page make two pages. The second holds just the fourth entry, and its
  // rank goes on from the first page instead of starting again at 1.
  Json page2 = Highscore(*bob_, {{"Page", "2"}, {"Limit", "3"}});
  EXPECT_EQ(page2["total"], 4);
  EXPECT_EQ(page2["pages"], 2);
  EXPECT_EQ(Entries(page2), (EntryList{{"cat", 12.5}}));
  EXPECT_EQ(page2["results"][0]["Rank"], 4);

  // GroupPlayer keeps a player's best score, 70 for ann, while SumPlayer adds them up: 50 + 70 =
  // 120.
  EXPECT_EQ(Entries(Highscore(*bob_, {{"GroupPlayer", "1"}})), (EntryList{{"ann", 70}, {"bob", 60}, {"cat", 12.5}}));
  EXPECT_EQ(Entries(Highscore(*bob_, {{"SumPlayer", "1"}})), (EntryList{{"ann", 120}, {"bob", 60}, {"cat", 12.5}}));
  // The ids are given with cat first, yet the result is still ordered by score.
  EXPECT_EQ(Entries(Highscore(*bob_, {{"IdUsers", std::to_string(catId_) + "," + std::to_string(bobId_)}})),
            (EntryList{{"bob", 60}, {"cat", 12.5}}));
  EXPECT_EQ(Entries(Highscore(*bob_, {{"Interval", "3"}})).size(), 4u);  // all reported today
  // This client never logged in, so there is no player whose score could be local; the list itself
  // is still answered.
  EXPECT_TRUE(Highscore(*Connect(), {})["localScore"].is_null());
}

TEST_P(LeaderboardsTest, FriendsScopeCountsTheFriendsAndOneself) {
  Report(*ann_, "5");
  Report(*bob_, "6");
  Report(*cat_, "7");
  ann_->Call("contacts.php", "save", {{"Username", "bob"}, {"State", "0"}});
  bob_->Call("contacts.php", "save", {{"Username", "ann"}, {"State", "0"}});
  // Cat's 7 would lead the whole board, so its absence shows that the scope was applied.
  EXPECT_EQ(Entries(Highscore(*ann_, {{"UserScope", "1"}})), (EntryList{{"bob", 6}, {"ann", 5}}));
}

TEST_P(LeaderboardsTest, AccountEntriesOnOneBoardOrAll) {
  Report(*ann_, "10");
  Report(*bob_, "30");
  Report(*bob_, "20");
  Json one = cat_->Call("leaderboards.php", "highscore_account",
                        {{"Id", std::to_string(annId_)}, {"IdLeaderboard", std::to_string(board_)},
                         {"Interval", "0"}, {"Limit", "1"}});
  EXPECT_EQ(one["Score"], 10);
  // Bob has two better scores, 30 and 20, but counts once, so ann is second and not third. With
  // one entry a page, rank 2 falls on page 2.
  EXPECT_EQ(one["Rank"], 2);
  EXPECT_EQ(one["Page"], 2);
  EXPECT_EQ(one["CodeLeaderboard"], "score");
  Json none = cat_->Call("leaderboards.php", "highscore_account",
                         {{"Id", std::to_string(catId_)}, {"IdLeaderboard", "score"}, {"Interval", "0"}});
  // An account without a score gets a reply that lacks the field, so callers must test for it
  // before reading.
  EXPECT_FALSE(none.contains("Score"));
  // With no board named the reply is an array with an entry for the board bob has scored on,
  // carrying the better of his two scores.
  Json every = cat_->Call("leaderboards.php", "highscore_account", {{"Id", std::to_string(bobId_)}, {"Interval", "0"}});
  EXPECT_EQ(every, (Json::array({{{"IdLeaderboard", board_}, {"CodeLeaderboard", "score"}, {"Rank", 1}, {"Score", 30}}})));
}

TEST_P(LeaderboardsTest, ScoresAreReportedOnlyForTheOwnAccount) {
  // Takes the fields as given, so that a case can add a Username, which Report does not send.
  auto report = [&](TestClient& c, Fields f) { return c.Call("leaderboards.php", "score", f); };
  std::string board = std::to_string(board_);
  EXPECT_EQ(report(*bob_, {{"Username", "ann"}, {"IdLeaderboard", board}, {"Score", "999"}})["message"],
            "You can only report your own scores");
  EXPECT_EQ(report(*Connect(), {{"IdLeaderboard", board}, {"Score", "1"}})["message"], "Not logged in");
  // Common number parsers accept "nan", but it compares with nothing and could not be ranked.
  EXPECT_EQ(report(*bob_, {{"IdLeaderboard", board}, {"Score", "nan"}})["message"], "Invalid score");
  EXPECT_EQ(report(*bob_, {{"IdLeaderboard", "nope"}, {"Score", "1"}})["message"], "Leaderboard not found");
  // Naming oneself is allowed; only another player's name is refused.
  EXPECT_EQ(report(*bob_, {{"Username", "bob"}, {"IdLeaderboard", board}, {"Score", "3"}})["success"], true);
  // The 3 is the sole entry, so none of the refused reports, ann's 999 included, left a score
  // behind.
  EXPECT_EQ(Entries(Highscore(*bob_, {})), (EntryList{{"bob", 3}}));
}

}  // namespace
INSTANTIATE_TEST_SUITE_P(Storage, LeaderboardsTest, BothStorages(), StorageName);

}  // namespace server_test
