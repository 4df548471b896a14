/*
 * Answers leaderboard requests by ranking the stored scores in SQL at the time of reading. Ranked
 * builds a query text together with its values; Highscore and BestOf wrap that text in outer
 * queries and append their own values behind, so text and values must stay in step.
 * HighscoreAccount gets its entries through BestOf. Score only inserts rows, which later reads
 * then rank.
 */
#include "server/LeaderboardsApi.h"

#include "server/Accounts.h"
#include "server/ContactsApi.h"
#include "server/Dates.h"
#include "server/Paging.h"
#include "server/TextParse.h"
#include "server/UserRecord.h"

#include <cmath>

namespace server {

namespace {

// Bounds the number of placeholders that one "IdUsers" list can add to a query.
constexpr size_t kMaxUserFilter = 100;

/// A whole score is written without a fraction, as the client prints it.
Json ScoreValue(double score) {
  // Below 1e15 a whole double converts to int64_t exactly, so 12.0 is written as 12, while 12.5
  // stays a double.
  if (std::trunc(score) == score && std::fabs(score) < 1e15) return int64_t(score);
  return score;
}

/// The first date of the period an "Interval" names; none for a value outside 0 to 3.
std::optional<std::string> IntervalStart(int64_t interval) {
  auto now = std::chrono::system_clock::now();
  switch (interval) {
    // An empty text sorts before the date texts, so the condition on s.date keeps the scores of
    // all time.
    case 0: return std::string();
    case 1: return FormatDate(StartOfMonth(now));
    case 2: return FormatDate(StartOfWeek(now));
    case 3: return FormatDate(StartOfDay(now));
    default: return std::nullopt;
  }
}

Json BoardJson(const Leaderboard& board) {
  return Json{{"Id", board.id}, {"Code", board.code}, {"Title", board.title}, {"Description", board.description}};
}

}  // namespace

Json LeaderboardsApi::Handle(const Request& request) {
  std::string action = request.action();
  if (action == "load") return Load(request);
  if (action == "highscore") return Highscore(request);
  if (action == "highscore_account") return HighscoreAccount(request);
  if (action == "score") return Score(request);
  return Fail("Unknown action");
}

// The inner query filters, and groups if asked; the outer one ranks what is left, so ranks count
// only the kept entries. Equal scores share a rank and leave a gap after it: 90, 80, 80, 70 get 1,
// 2, 2, 4. `group` becomes part of the SQL text and must be one of the fixed names, not request
// text.
LeaderboardsApi::Entries LeaderboardsApi::Ranked(int64_t board, int64_t interval, const std::string& group,
                                                 const SqlFilter& accounts) {
  std::string scores = group.empty()
                           ? "SELECT s.account_id, s.score, s.date, s.id FROM scores s"
                           : "SELECT s.account_id, " + group + "(s.score) AS score, MIN(s.date) AS date, "
                             "MIN(s.id) AS id FROM scores s";
  scores += " WHERE s.leaderboard_id = ? AND s.date >= ? AND " + accounts.sql;
  if (!group.empty()) scores += " GROUP BY s.account_id";
  Entries entries;
  entries.sql =
      "SELECT account_id, score, date, id, RANK() OVER (ORDER BY score DESC) AS rank FROM (" + scores + ") AS kept";
  // The placeholders are positional: board, start date, then the account filter's values, in the
  // order they stand in the text.
  entries.values = {board, IntervalStart(interval).value_or("")};
  entries.values.insert(entries.values.end(), accounts.values.begin(), accounts.values.end());
  return entries;
}

std::optional<std::pair<int64_t, double>> LeaderboardsApi::BestOf(int64_t board, int64_t interval,
                                                                  int64_t accountId) {
  // The account is picked only after all players are ranked. Put into the inner filter instead, it
  // would leave one entry, and that would have rank 1.
  Entries best = Ranked(board, interval, "MAX", SqlFilter{});
  best.values.push_back(accountId);
  auto row =
      context_.db.Query("SELECT rank, score FROM (" + best.sql + ") AS ranked WHERE account_id = ?", best.values);
  if (!row.Step()) return std::nullopt;
  return std::pair{row.Int(0), row.Real(1)};
}

Json LeaderboardsApi::Load(const Request& request) {
  auto board = Leaderboards(context_.db).Find(request.Field("IdLeaderboard"));
  if (!board) return Fail("Leaderboard not found");
  return Ok(JsonText(BoardJson(*board)));
}

Json LeaderboardsApi::Highscore(const Request& request) {
  int64_t interval = request.IntField("Interval").value_or(0);
  if (!IntervalStart(interval)) return Fail("Invalid interval");
  int64_t own = request.session.accountId;
  SqlFilter accounts;
  if (request.Field("UserScope") == "1") {
    if (own == 0) return Fail("Not logged in");
    // The player's own scores stay in the list beside those of the friends.
    accounts.And("s.account_id = ? OR s.account_id IN (SELECT other_id FROM contacts WHERE owner_id = ? AND state = ?)",
                 {own, own, int64_t(ContactsApi::kFriend)});
  }
  if (request.Has("IdUsers")) {
    auto ids = ParseIdList(request.Field("IdUsers"));
    if (!ids || ids->size() > kMaxUserFilter) return Fail("Invalid IdUsers");
    std::string marks;
    std::vector<SqlValue> values;
    for (int64_t id : *ids) {
      marks += marks.empty() ? "?" : ", ?";
      values.push_back(id);
    }
    // Three ids give "?, ?, ?". An empty list gives IN (NULL), which matches no row, so the page
    // is empty rather than unfiltered.
    accounts.And("s.account_id IN (" + (marks.empty() ? std::string("NULL") : marks) + ")", values);
  }
  // "SumPlayer" wins when both are set; with neither, each score is an entry of its own.
  std::string group = request.Field("SumPlayer") == "1" ? "SUM" : request.Field("GroupPlayer") == "1" ? "MAX" : "";
  Paging paging = Paging::Read(request);

  auto board = Leaderboards(context_.db).Find(request.Field("IdLeaderboard"));
  if (!board) return Fail("Leaderboard not found");
  Entries entries = Ranked(board->id, interval, group, accounts);

  auto count = context_.db.Query("SELECT COUNT(*) FROM (" + entries.sql + ") AS ranked", entries.values);
  count.Step();
  int64_t total = count.Int(0);

  // A copy, because entries.values is needed again without the paging values for "localScore".
  std::vector<SqlValue> values = entries.values;
  values.push_back(paging.limit);
  values.push_back(paging.offset());
  // Accounts::kColumns must fill columns 0 to 9, since score and rank are read below at 10 and 11.
  // Tied entries are ordered by the earlier date, then by the lower id, which keeps pages stable.
  auto rows = context_.db.Query(std::string("SELECT ") + Accounts::kColumns + ", r.score, r.rank FROM (" +
                                    entries.sql + ") r JOIN accounts a ON a.id = r.account_id "
                                    "ORDER BY r.rank, r.date, r.id LIMIT ? OFFSET ?",
                                values);
  Json results = Json::array();
  while (rows.Step())
    results.push_back({{"IdLeaderboard", board->id},
                       {"Rank", rows.Int(11)},
                       {"User", JsonText(PublicRecord(Accounts::Read(rows)))},
                       {"Score", ScoreValue(rows.Real(10))}});
  Json reply = PagedList(total, paging.limit, std::move(results));
  reply["localScore"] = nullptr;
  // Uses the same filters as the page, so the rank fits the list shown. It stays null without a
  // login, or when the filters leave out the player. Ungrouped entries can hold several of the
  // player's scores; the lowest rank is the best one.
  if (own != 0) {
    std::vector<SqlValue> mine = entries.values;
    mine.push_back(own);
    auto local = context_.db.Query("SELECT rank, score FROM (" + entries.sql +
                                       ") AS ranked WHERE account_id = ? ORDER BY rank LIMIT 1",
                                   mine);
    if (local.Step()) reply["localScore"] = {{"Rank", local.Int(0)}, {"Score", ScoreValue(local.Real(1))}};
  }
  return reply;
}

Json LeaderboardsApi::HighscoreAccount(const Request& request) {
  auto user = request.IntField("Id");
  if (!user) return Fail("Missing user Id");
  int64_t interval = request.IntField("Interval").value_or(0);
  if (!IntervalStart(interval)) return Fail("Invalid interval");
  Leaderboards boards(context_.db);
  if (request.Has("IdLeaderboard")) {
    auto board = boards.Find(request.Field("IdLeaderboard"));
    if (!board) return Fail("Leaderboard not found");
    auto best = BestOf(board->id, interval, *user);
    if (!best) return Fail("No score");
    int64_t limit = Paging::Read(request).limit;
    // "Page" counts from 1: with a limit of 20, rank 20 gives 19 / 20 + 1 = 1 and rank 21 gives 20
    // / 20 + 1 = 2.
    return Json{{"success", true},
                {"IdLeaderboard", board->id},
                {"CodeLeaderboard", board->code},
                {"Rank", best->first},
                {"Score", ScoreValue(best->second)},
                {"Page", (best->first - 1) / limit + 1}};
  }
  Json entries = Json::array();
  // Lists boards played at any time; the interval is applied only in BestOf, so a board without a
  // score in the interval is left out below.
  auto played = context_.db.Query("SELECT DISTINCT leaderboard_id FROM scores WHERE account_id = ?1 "
                                  "ORDER BY leaderboard_id", {*user});
  std::vector<int64_t> ids;
  while (played.Step()) ids.push_back(played.Int(0));
  for (int64_t id : ids) {
    auto board = boards.ById(id);
    auto best = BestOf(id, interval, *user);
    if (board && best)
      entries.push_back({{"IdLeaderboard", id},
                         {"CodeLeaderboard", board->code},
                         {"Rank", best->first},
                         {"Score", ScoreValue(best->second)}});
  }
  return entries;
}

Json LeaderboardsApi::Score(const Request& request) {
  int64_t own = request.session.accountId;
  if (own == 0) return Fail("Not logged in");
  auto score = ParseNumber(request.Field("Score"));
  if (!score) return Fail("Invalid score");
  auto account = Accounts(context_.db).ById(own);
  if (!account) return Fail("Not logged in");
  // The name is optional, but if sent it must lead to the session's own account.
  if (request.Has("Username")) {
    auto named = Accounts(context_.db).ByName(request.Field("Username"));
    if (!named || named->id != own) return Fail("You can only report your own scores");
  }
  auto board = Leaderboards(context_.db).Find(request.Field("IdLeaderboard"));
  if (!board) return Fail("Leaderboard not found");
  // Each report adds a row and replaces none, so sums and bests can be formed later. The date is
  // the server's, not one the client sent.
  context_.db.Run("INSERT INTO scores (leaderboard_id, account_id, score, date) VALUES (?1, ?2, ?3, ?4)",
                  {board->id, own, *score, Now()});
  return Ok();
}

}  // namespace server
