/*
 * Defines the database layout as one SQL text plus a list of columns for older tables, both
 * written to pass through SchemaFor. Most tables hang on accounts: links, contacts, scores,
 * memberships and mail are declared to go with the account, whereas a group stays and loses only
 * its owner. Sessions hold the account as a plain number without a foreign key, since 0 stands for
 * nobody. The statements create only what is missing, so they can run again on an existing
 * database. A referenced table must stand before the tables that refer to it, because PostgreSQL
 * checks this at creation.
 */
#pragma once

#include <string>

namespace server {

/// Every table of the service, written for SQLite with the marks that `SchemaFor` spells for each storage: {ID}
/// an id given by the database, {ROWID} a column that keeps the order rows came in where SQLite's rowid does. Dates
/// are UTC texts "yyyy-MM-dd HH:mm:ss", which order as they read.
inline constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
  id {ID},
  username TEXT NOT NULL UNIQUE COLLATE NOCASE,
  email TEXT COLLATE NOCASE,
  password_hash TEXT,                 -- NULL: the account has no password login (made by a platform login)
  is_guest INTEGER NOT NULL DEFAULT 0,
  custom_data TEXT NOT NULL DEFAULT '{}',
  app_custom_data TEXT NOT NULL DEFAULT '{}',
  created TEXT NOT NULL,
  last_seen TEXT,
  reset_code_hash TEXT,
  reset_expires TEXT
);
CREATE INDEX IF NOT EXISTS accounts_email ON accounts(email);
CREATE TABLE IF NOT EXISTS platform_links ({ROWID}
  platform_key TEXT NOT NULL,
  platform_id TEXT NOT NULL,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  PRIMARY KEY (platform_key, platform_id)
);
CREATE INDEX IF NOT EXISTS platform_links_account ON platform_links(account_id);
CREATE TABLE IF NOT EXISTS contacts (
  owner_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  other_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  state INTEGER NOT NULL,
  PRIMARY KEY (owner_id, other_id)
);
CREATE INDEX IF NOT EXISTS contacts_other ON contacts(other_id);
CREATE TABLE IF NOT EXISTS leaderboards (
  id {ID},
  code TEXT NOT NULL UNIQUE,
  title TEXT NOT NULL DEFAULT '',
  description TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS scores (
  id {ID},
  leaderboard_id INTEGER NOT NULL REFERENCES leaderboards(id) ON DELETE CASCADE,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  score REAL NOT NULL,
  date TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS scores_board ON scores(leaderboard_id, date);
CREATE INDEX IF NOT EXISTS scores_account ON scores(account_id);
CREATE TABLE IF NOT EXISTS user_groups (
  id {ID},
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  owner_id INTEGER REFERENCES accounts(id) ON DELETE SET NULL,   -- NULL: made by the service's owner
  custom_data TEXT NOT NULL DEFAULT '{}'
);
CREATE TABLE IF NOT EXISTS group_members ({ROWID}
  group_id INTEGER NOT NULL REFERENCES user_groups(id) ON DELETE CASCADE,
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  PRIMARY KEY (group_id, account_id)
);
CREATE INDEX IF NOT EXISTS group_members_account ON group_members(account_id);
CREATE TABLE IF NOT EXISTS mail (
  id {ID},
  sender_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  recipient_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  subject TEXT NOT NULL,
  message TEXT NOT NULL,
  is_public INTEGER NOT NULL DEFAULT 0,
  send_date TEXT NOT NULL,
  read_date TEXT,
  sender_deleted INTEGER NOT NULL DEFAULT 0,
  recipient_deleted INTEGER NOT NULL DEFAULT 0,
  group_id INTEGER REFERENCES user_groups(id) ON DELETE SET NULL   -- the group it was sent to, NULL for a user
);
CREATE INDEX IF NOT EXISTS mail_recipient ON mail(recipient_id);
CREATE INDEX IF NOT EXISTS mail_sender ON mail(sender_id);
CREATE TABLE IF NOT EXISTS sessions (
  id {ID},
  handshake_token TEXT NOT NULL UNIQUE,
  aes_key TEXT,                       -- hex of the key and IV the client handed over; NULL until "authorize"
  aes_iv TEXT,
  account_id INTEGER NOT NULL DEFAULT 0,  -- the logged-in account; 0 when none
  login_token TEXT,                   -- issued at the last login
  last_use INTEGER NOT NULL,          -- seconds since 1970 (UTC), written at most once a minute
  last_sig_time INTEGER               -- the "sig_time" of the last envelope taken; NULL before the first
);
CREATE INDEX IF NOT EXISTS sessions_last_use ON sessions(last_use);
CREATE INDEX IF NOT EXISTS sessions_account ON sessions(account_id);
CREATE TABLE IF NOT EXISTS session_tokens ({ROWID}  -- every token that names a session: its handshake and login tokens
  token TEXT PRIMARY KEY,
  session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE
);
CREATE INDEX IF NOT EXISTS session_tokens_session ON session_tokens(session_id);
CREATE TABLE IF NOT EXISTS applied_changes (  -- the ids of the balance changes an account's updates carried
  id {ID},
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  change_id TEXT NOT NULL,
  applied TEXT NOT NULL,
  UNIQUE (account_id, change_id)
);
CREATE TABLE IF NOT EXISTS site_users (
  id {ID},
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL         -- salted slow hash of the password as typed
);
CREATE TABLE IF NOT EXISTS used_server_codes (
  nonce TEXT PRIMARY KEY,
  expires TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS login_failures (
  scope TEXT PRIMARY KEY,             -- "account:<id>", "address:<client address>" or "site:<id>"
  failures INTEGER NOT NULL,
  last_failure INTEGER NOT NULL,      -- milliseconds since 1970, UTC
  blocked_until INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS news (
  id {ID},
  subject TEXT NOT NULL,
  message TEXT NOT NULL,
  url TEXT NOT NULL DEFAULT '',
  publish_date TEXT NOT NULL
);
)sql";

/// Columns added to tables after their first release: each is added to a table that lacks it, in this order.
struct AddedColumn {
  const char* table;
  const char* column;
  // Written in SQLite's terms like `kSchema`: the INTEGER of "group_id" becomes BIGINT on
  // PostgreSQL, matching the BIGSERIAL id it refers to. Rows already in the table get NULL, so a
  // NOT NULL column would need a default here.
  const char* definition;
};
// Both columns also stand in `kSchema`: a new database gets them from CREATE TABLE, while an older
// table is skipped by IF NOT EXISTS and needs this list. A further column therefore belongs in
// both places with the same definition. NULL in existing rows has to make sense: old mail reads as
// sent to a user, an old session as one that has taken no envelope yet. The first entry refers to
// user_groups, so that table must exist before the column is added.
inline constexpr AddedColumn kAddedColumns[] = {
    {"mail", "group_id", "INTEGER REFERENCES user_groups(id) ON DELETE SET NULL"},
    {"sessions", "last_sig_time", "INTEGER"},
};

// SchemaFor tests for kSqlite and treats any other value as PostgreSQL, while
// AddCustomDataConditions tests for kPostgres and otherwise writes SQLite's JSON functions. A
// third value would thus get PostgreSQL tables and SQLite searches until both had a branch for it.
enum class Dialect { kSqlite, kPostgres };

/// `kSchema` or an added column's definition as `dialect` reads it. PostgreSQL's INTEGER and REAL are narrower than
/// SQLite's, so they become BIGINT and DOUBLE PRECISION; a case-insensitive text is CITEXT there.
std::string SchemaFor(Dialect dialect, const std::string& sql);

}  // namespace server
