/*
 * Implements the storage interfaces over SQLite's C API and turns its error codes into
 * DatabaseError. ConnectSqlite opens the file, wraps the handle and configures it; the connection
 * then prepares statements that use the same raw handle, so they must be finalized before it
 * closes. When another connection holds a lock, SQLite calls WaitForWriter to learn whether to try
 * again.
 */
#include "server/SqliteConnection.h"

#include "server/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <type_traits>

namespace server {

namespace {

DatabaseError SqliteError(sqlite3* db, int rc) {
  // The low byte is the primary code, so extended codes match too: SQLITE_CONSTRAINT_UNIQUE is
  // 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
  return DatabaseError(sqlite3_errmsg(db), rc, (rc & 0xff) == SQLITE_CONSTRAINT);
}

class SqliteStatement final : public PreparedStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    int rc = sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK) throw SqliteError(db, rc);
  }
  ~SqliteStatement() override { sqlite3_finalize(stmt_); }

  void Bind(int index, const SqlValue& value) override {
    // For text, SQLITE_TRANSIENT makes SQLite take its own copy, since `value` may be gone before
    // the statement runs.
    int rc = std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::nullptr_t>) return sqlite3_bind_null(stmt_, index);
          else if constexpr (std::is_same_v<T, int64_t>) return sqlite3_bind_int64(stmt_, index, v);
          else if constexpr (std::is_same_v<T, double>) return sqlite3_bind_double(stmt_, index, v);
          else return sqlite3_bind_text(stmt_, index, v.data(), int(v.size()), SQLITE_TRANSIENT);
        },
        value);
    if (rc != SQLITE_OK) throw SqliteError(db_, rc);
  }

  bool Step() override {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw SqliteError(db_, rc);
  }

  int64_t Int(int column) const override { return sqlite3_column_int64(stmt_, column); }
  double Real(int column) const override { return sqlite3_column_double(stmt_, column); }
  std::string Text(int column) const override {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    // The length comes from SQLite, so text with zero bytes inside is kept whole. NULL also reads
    // as an empty string; only `IsNull` tells the two apart.
    return text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(stmt_, column)))
                : "";
  }
  bool IsNull(int column) const override { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

  void Reset() override {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the bound values, so they are cleared separately.
    sqlite3_clear_bindings(stmt_);
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  ~SqliteConnection() override {
    // The base class would destroy `idle` only after this body, and sqlite3_close refuses to close
    // while statements are not finalized.
    idle.clear();
    sqlite3_close(db_);
  }

  std::unique_ptr<PreparedStatement> Prepare(std::string_view sql) override {
    return std::make_unique<SqliteStatement>(db_, sql);
  }

  void Exec(const std::string& script) override {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return;
    std::string text = message ? message : "database error";
    sqlite3_free(message);
    throw DatabaseError(text, rc, (rc & 0xff) == SQLITE_CONSTRAINT);
  }

  // Takes the write lock at once, so that two blocks do not interleave.
  void BeginWrite() override { Exec("BEGIN IMMEDIATE"); }
  void Commit() override { Exec("COMMIT"); }
  // Bypasses `Exec`, which would throw on failure.
  void Rollback() override { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }
  int64_t LastInsertId() override { return sqlite3_last_insert_rowid(db_); }
  int Changes() override { return sqlite3_changes(db_); }

 private:
  sqlite3* db_;
};

/// A writer waiting for another looks again after a short pause that grows to 1 ms, for at least 5 s in all.
/// (SQLite's own busy timeout pauses up to 100 ms at a time, so writers taking turns waited far longer than the one
/// before them needed.)
int WaitForWriter(void*, int count) {
  constexpr int kMaxPauseUs = 1000, kGiveUpAfter = 5000 + kMaxPauseUs / 20;
  // The pauses grow from 20 us to 1000 us over the first 50 calls, about 25 ms together, then stay
  // at 1 ms through count 5050, so just over 5 s in all. Returning 0 ends the wait, and SQLite
  // reports SQLITE_BUSY.
  if (count > kGiveUpAfter) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(std::min(kMaxPauseUs, 20 * (count + 1))));
  return 1;
}

}  // namespace

std::unique_ptr<Connection> ConnectSqlite(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  // Each connection serves one thread at a time, so SQLite's own locking of a connection is left out.
  if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle, which holds the message and must be closed once that
    // is copied.
    std::string error = "cannot open database " + file.string() + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory");
    sqlite3_close(raw);
    throw DatabaseError(error);
  }
  auto connection = std::make_unique<SqliteConnection>(raw);
  sqlite3_busy_handler(raw, WaitForWriter, nullptr);
  connection->Exec("PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;");
  return connection;
}

}  // namespace server
