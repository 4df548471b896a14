#include "server/Database.h"

#include "server/PrivateFiles.h"
#include "server/Schema.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace server {

namespace {

std::atomic<uint64_t> nextDatabaseId{1};

/// The database this thread used last and its connection there: most queries find it without taking a lock.
struct LastUsed {
  uint64_t database = 0;
  StatementCache* connection = nullptr;
};
thread_local LastUsed lastUsed;

/// A writer waiting for another looks again after a short pause that grows to 1 ms, for at least 5 s in all.
/// (SQLite's own busy timeout pauses up to 100 ms at a time, so writers taking turns waited far longer than the one
/// before them needed.)
int WaitForWriter(void*, int count) {
  constexpr int kMaxPauseUs = 1000, kGiveUpAfter = 5000 + kMaxPauseUs / 20;
  if (count > kGiveUpAfter) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(std::min(kMaxPauseUs, 20 * (count + 1))));
  return 1;
}

std::unique_ptr<StatementCache> Connect(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  // Each connection serves one thread at a time, so SQLite's own locking of a connection is left out.
  if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    std::string error = "cannot open database " + file.string() + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory");
    sqlite3_close(raw);
    throw DatabaseError(error);
  }
  auto connection = std::make_unique<StatementCache>(raw);
  sqlite3_busy_handler(raw, WaitForWriter, nullptr);
  char* message = nullptr;
  if (sqlite3_exec(raw, "PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;", nullptr, nullptr, &message) !=
      SQLITE_OK) {
    std::string error = message ? message : "database error";
    sqlite3_free(message);
    throw DatabaseError(error);
  }
  return connection;
}

}  // namespace

Database::Database(std::filesystem::path file) : file_(std::move(file)), id_(nextDatabaseId++) {}

std::unique_ptr<Database> Database::Open(const std::filesystem::path& file, std::string& error) {
  error = TouchPrivateFile(file);
  if (!error.empty()) return nullptr;
  std::unique_ptr<Database> db(new Database(file));
  try {
    db->Exec("PRAGMA journal_mode=WAL;");
    db->Exec(kSchema);
    for (const AddedColumn& added : kAddedColumns) db->AddColumnIfMissing(added.table, added.column, added.definition);
  } catch (const DatabaseError& e) {
    error = "cannot prepare database " + file.string() + ": " + e.what();
    return nullptr;
  }
  return db;
}

// The threads that used the database are done with it by now (the service joins its threads first).
Database::~Database() = default;

StatementCache& Database::Mine() {
  if (lastUsed.database == id_) return *lastUsed.connection;
  std::lock_guard lock(mutex_);
  auto& connection = connections_[std::this_thread::get_id()];
  if (!connection) connection = Connect(file_);
  lastUsed = {id_, connection.get()};
  return *connection;
}

Statement Database::Query(std::string_view sql, const std::vector<SqlValue>& values) {
  Statement statement(Mine(), sql);
  for (size_t i = 0; i < values.size(); ++i) statement.Bind(int(i + 1), values[i]);
  return statement;
}

void Database::Exec(const std::string& script) {
  char* message = nullptr;
  if (sqlite3_exec(Mine().db, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "database error";
    sqlite3_free(message);
    throw DatabaseError(text);
  }
}

void Database::AddColumnIfMissing(const std::string& table, const std::string& column,
                                  const std::string& definition) {
  auto columns = Query("SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2", {table, column});
  if (!columns.Step()) Exec("ALTER TABLE " + table + " ADD COLUMN " + column + " " + definition);
}

int64_t Database::LastInsertId() { return sqlite3_last_insert_rowid(Mine().db); }

int Database::Changes() { return sqlite3_changes(Mine().db); }

}  // namespace server
