/*
 * Loads and stores accounts and their platform links through SQL with bound values. Lookups of an
 * account share one path: a WHERE or JOIN clause goes to One, which runs it and has Read turn the
 * first row into an Account, or gives none. Create and Save report a broken constraint through
 * their return value and let other database errors pass to the caller.
 */
#include "server/Accounts.h"

#include "server/Dates.h"

namespace server {

namespace {

// Only a missing value becomes NULL; a present but empty string stays an empty text.
SqlValue Nullable(const std::optional<std::string>& text) {
  return text ? SqlValue(*text) : SqlValue(nullptr);
}

// SQL does not treat NULLs as equal, so accounts stored without an email do not match each other
// or a search for "".
SqlValue EmptyAsNull(const std::string& text) { return text.empty() ? SqlValue(nullptr) : SqlValue(text); }

bool IsConstraint(const DatabaseError& e) { return e.constraint; }

}  // namespace

// The positions 0 to 9 must follow the column order in kColumns; a change there needs the same
// change here.
Account Accounts::Read(const Statement& row) {
  Account a;
  a.id = row.Int(0);
  a.username = row.Text(1);
  a.email = row.Text(2);
  if (!row.IsNull(3)) a.passwordHash = row.Text(3);
  a.guest = row.Int(4) != 0;
  a.customData = row.Text(5);
  a.appCustomData = row.Text(6);
  a.lastSeen = row.Text(7);
  if (!row.IsNull(8)) a.resetCodeHash = row.Text(8);
  a.resetExpires = row.Text(9);
  return a;
}

// The clause is pasted into the statement as it is, so it must be fixed text, with outside input
// passed only in values.
std::optional<Account> Accounts::One(const std::string& where, const std::vector<SqlValue>& values) {
  auto row = db_.Query(std::string("SELECT ") + kColumns + " FROM accounts a " + where, values);
  if (!row.Step()) return std::nullopt;
  return Read(row);
}

std::optional<Account> Accounts::ById(int64_t id) { return One("WHERE a.id = ?1", {id}); }

std::optional<Account> Accounts::ByName(const std::string& username) {
  return One("WHERE a.username = ?1", {username});
}

std::optional<Account> Accounts::ByEmail(const std::string& email) {
  // SQLite's NOCASE folds ASCII letters only: "ANN" finds "ann", but "É" does not find "é".
  return One("WHERE a.email = ?1 COLLATE NOCASE", {email});
}

std::optional<Account> Accounts::ByPlatform(const std::string& key, const std::string& id) {
  return One("JOIN platform_links p ON p.account_id = a.id WHERE p.platform_key = ?1 AND p.platform_id = ?2",
             {key, id});
}

std::vector<PlatformLink> Accounts::Platforms(int64_t id) {
  std::vector<PlatformLink> links;
  auto row = db_.Query("SELECT platform_key, platform_id FROM platform_links WHERE account_id = ?1 "
                       "ORDER BY rowid", {id});
  while (row.Step()) links.emplace_back(row.Text(0), row.Text(1));
  return links;
}

int64_t Accounts::Create(const Account& a) {
  try {
    db_.Run("INSERT INTO accounts (username, email, password_hash, is_guest, custom_data, app_custom_data, "
            "created) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
            {a.username, EmptyAsNull(a.email), Nullable(a.passwordHash), int64_t(a.guest), a.customData,
             a.appCustomData, Now()});
  } catch (const DatabaseError& e) {
    // 0 means that a constraint refused the row, such as one on a duplicate value.
    if (IsConstraint(e)) return 0;
    throw;
  }
  // Must directly follow the insert, since another insert on this connection would change the id.
  return db_.LastInsertId();
}

// Overwrites every listed column from the given copy, so an outdated copy undoes newer changes.
// The last_seen column is left to Touch.
bool Accounts::Save(const Account& a) {
  try {
    db_.Run("UPDATE accounts SET username = ?2, email = ?3, password_hash = ?4, is_guest = ?5, custom_data = ?6, "
            "app_custom_data = ?7, reset_code_hash = ?8, reset_expires = ?9 WHERE id = ?1",
            {a.id, a.username, EmptyAsNull(a.email), Nullable(a.passwordHash), int64_t(a.guest), a.customData,
             a.appCustomData, Nullable(a.resetCodeHash), EmptyAsNull(a.resetExpires)});
  } catch (const DatabaseError& e) {
    if (IsConstraint(e)) return false;
    throw;
  }
  return true;
}

void Accounts::Delete(int64_t id) { db_.Run("DELETE FROM accounts WHERE id = ?1", {id}); }

void Accounts::Touch(Account& account) {
  auto now = std::chrono::system_clock::now();
  // Skips the write while the stored time is newer than kTouchResolution ago. Comparing as text
  // relies on FormatDate giving strings that sort in time order.
  if (!account.lastSeen.empty() && account.lastSeen > FormatDate(now - kTouchResolution)) return;
  account.lastSeen = FormatDate(now);
  db_.Run("UPDATE accounts SET last_seen = ?2 WHERE id = ?1", {account.id, account.lastSeen});
}

bool Accounts::Link(int64_t id, const std::string& key, const std::string& platformId) {
  db_.Run("INSERT INTO platform_links (platform_key, platform_id, account_id) VALUES (?1, ?2, ?3) "
          "ON CONFLICT DO NOTHING",
          {key, platformId, id});
  // The insert is silent on a conflict, so reading the owner back decides the result. If account 7
  // holds the link, 7 linking again gets true, while 9 gets false and the link stays with 7.
  auto owner = ByPlatform(key, platformId);
  return owner && owner->id == id;
}

void Accounts::MovePlatforms(int64_t from, int64_t to) {
  db_.Run("UPDATE platform_links SET account_id = ?2 WHERE account_id = ?1", {from, to});
}

}  // namespace server
