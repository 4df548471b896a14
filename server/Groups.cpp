/*
 * Stores user groups and their memberships in the database and reads them back. Lookups by id and
 * by name share One, which turns a row into a Group, while membership lives in a table of its own
 * that links group ids to account ids.
 */
#include "server/Groups.h"

#include "server/Accounts.h"

namespace server {

int64_t Groups::Add(const std::string& name) {
  try {
    db_.Run("INSERT INTO user_groups (name) VALUES (?1)", {name});
  } catch (const DatabaseError& e) {
    // Only a broken constraint becomes 0; other database errors go on to the caller.
    if (e.constraint) return 0;
    throw;
  }
  return db_.LastInsertId();
}

// `where` is joined into the SQL text, so it must be fixed text written in this class. Caller data
// goes in as ?1.
std::optional<Group> Groups::One(const std::string& where, const SqlValue& value) {
  auto row = db_.Query("SELECT id, name, owner_id, custom_data FROM user_groups WHERE " + where, {value});
  if (!row.Step()) return std::nullopt;
  // A NULL owner is read as 0.
  return Group{row.Int(0), row.Text(1), row.IsNull(2) ? 0 : row.Int(2), row.Text(3)};
}

std::optional<Group> Groups::ById(int64_t id) { return One("id = ?1", id); }

std::optional<Group> Groups::ByName(const std::string& name) { return One("name = ?1", name); }

void Groups::Join(int64_t groupId, int64_t accountId) {
  db_.Run("INSERT INTO group_members (group_id, account_id) VALUES (?1, ?2) ON CONFLICT DO NOTHING",
          {groupId, accountId});
}

bool Groups::IsMember(int64_t groupId, int64_t accountId) {
  return db_.Query("SELECT 1 FROM group_members WHERE group_id = ?1 AND account_id = ?2", {groupId, accountId})
      .Step();
}

std::vector<int64_t> Groups::MemberIds(int64_t groupId) {
  std::vector<int64_t> ids;
  auto rows = db_.Query("SELECT account_id FROM group_members WHERE group_id = ?1 ORDER BY rowid", {groupId});
  while (rows.Step()) ids.push_back(rows.Int(0));
  return ids;
}

std::vector<Account> Groups::Members(int64_t groupId, int64_t limit) {
  std::vector<Account> members;
  // Accounts::Read takes the columns by position, so the select list must begin with kColumns.
  auto rows = db_.Query(std::string("SELECT ") + Accounts::kColumns +
                            " FROM group_members g JOIN accounts a ON a.id = g.account_id WHERE g.group_id = ?1"
                            " ORDER BY g.rowid LIMIT ?2",
                        {groupId, limit});
  while (rows.Step()) members.push_back(Accounts::Read(rows));
  return members;
}

}  // namespace server
