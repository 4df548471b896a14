/*
 * Adds leaderboards and looks them up by id or by code, with one helper turning a query's first
 * row into a Leaderboard.
 */
#include "server/Leaderboards.h"

#include "server/TextParse.h"

namespace server {

namespace {

std::optional<Leaderboard> ReadOne(Statement row) {
  if (!row.Step()) return std::nullopt;
  return Leaderboard{row.Int(0), row.Text(1), row.Text(2), row.Text(3)};
}

}  // namespace

int64_t Leaderboards::Add(const std::string& code, const std::string& title, const std::string& description) {
  db_.Run("INSERT INTO leaderboards (code, title, description) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING",
          {code, title, description});
  // When the code is taken no row is inserted, and the last insert id could still be that of an
  // earlier insert.
  return db_.Changes() == 1 ? db_.LastInsertId() : 0;
}

std::optional<Leaderboard> Leaderboards::ById(int64_t id) {
  return ReadOne(db_.Query("SELECT id, code, title, description FROM leaderboards WHERE id = ?1", {id}));
}

// An id wins over a code: "12" finds the board with code "12" only when no board has id 12.
std::optional<Leaderboard> Leaderboards::Find(const std::string& idOrCode) {
  if (auto id = ParseInt(idOrCode))
    if (auto board = ById(*id)) return board;
  return ReadOne(db_.Query("SELECT id, code, title, description FROM leaderboards WHERE code = ?1", {idOrCode}));
}

}  // namespace server
