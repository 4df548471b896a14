/*
 * Keeps one row of failure counts per scope, which callers read, change and save whole. Find gives
 * none for a scope without a row.
 */
#include "server/LoginFailures.h"

namespace server {

std::optional<LoginFailures::Entry> LoginFailures::Find(const std::string& scope) {
  auto row = db_.Query("SELECT failures, last_failure, blocked_until FROM login_failures WHERE scope = ?1", {scope});
  if (!row.Step()) return std::nullopt;
  return Entry{row.Int(0), row.Int(1), row.Int(2)};
}

void LoginFailures::Save(const std::string& scope, const Entry& entry) {
  // Inserts the first time and overwrites after that, so the scope must be unique in the table.
  db_.Run("INSERT INTO login_failures (scope, failures, last_failure, blocked_until) VALUES (?1, ?2, ?3, ?4) "
          "ON CONFLICT (scope) DO UPDATE SET failures = ?2, last_failure = ?3, blocked_until = ?4",
          {scope, entry.failures, entry.lastFailure, entry.blockedUntil});
}

void LoginFailures::Clear(const std::string& scope) { db_.Run("DELETE FROM login_failures WHERE scope = ?1", {scope}); }

}  // namespace server
