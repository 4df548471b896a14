/*
 * Adds site users and finds them by name, leaving it to the table's constraints to refuse an
 * insert.
 */
#include "server/SiteUsers.h"

namespace server {

int64_t SiteUsers::Add(const std::string& name, const std::string& passwordHash) {
  try {
    db_.Run("INSERT INTO site_users (name, password_hash) VALUES (?1, ?2)", {name, passwordHash});
  } catch (const DatabaseError& e) {
    // Only a constraint failure becomes 0; other database errors go on to the caller.
    if (e.constraint) return 0;
    throw;
  }
  return db_.LastInsertId();
}

std::optional<SiteUser> SiteUsers::ByName(const std::string& name) {
  auto row = db_.Query("SELECT id, name, password_hash FROM site_users WHERE name = ?1", {name});
  if (!row.Step()) return std::nullopt;
  return SiteUser{row.Int(0), row.Text(1), row.Text(2)};
}

}  // namespace server
