#pragma once

#include "server/Leaderboards.h"
#include "server/Reply.h"
#include "server/Request.h"
#include "server/SearchConditions.h"
#include "server/ServiceContext.h"

namespace server {

/// "leaderboards.php". Boards are made by the owner command; anyone may read them:
///  - "load": the board as JSON text {"Id", "Code", "Title", "Description"};
///  - "highscore": a page of entries ranked by score, highest first, for an "Interval" (0 all time, 1 this
///    month, 2 this week from Monday, 3 today; UTC), optionally the player's friends only ("UserScope" 1),
///    one entry per player ("GroupPlayer": best, "SumPlayer": sum) and a user filter; "localScore" is the
///    session's own best entry;
///  - "highscore_account": a user's best entry on one board (with its "Page"), or on every board;
///  - "score": reports a score for the session's own account only.
class LeaderboardsApi {
 public:
  explicit LeaderboardsApi(ServiceContext& context) : context_(context) {}

  Json Handle(const Request& request);

 private:
  /// The scores of one board as ranked entries: a SQL query yielding (account_id, score, rank).
  struct Entries {
    std::string sql;
    std::vector<SqlValue> values;
  };

  Json Load(const Request& request);
  Json Highscore(const Request& request);
  Json HighscoreAccount(const Request& request);
  Json Score(const Request& request);

  /// Entries of `board` since the start of `interval`, grouped per player by `group` ("", "MAX" or "SUM").
  Entries Ranked(int64_t board, int64_t interval, const std::string& group, const SqlFilter& accounts);
  /// The user's best entry of `board` as (rank, score) among per-player bests; none without a score.
  std::optional<std::pair<int64_t, double>> BestOf(int64_t board, int64_t interval, int64_t accountId);

  ServiceContext& context_;
};

}  // namespace server
