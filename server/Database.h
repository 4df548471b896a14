#pragma once

#include "server/Statement.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server {

struct DatabaseError : std::runtime_error {
  explicit DatabaseError(const std::string& what, int code = 0) : std::runtime_error(what), code(code) {}
  int code;
};

/// The service's one SQLite file (WAL mode, foreign keys on, owner-only); every table is made on open.
///
/// Each thread that uses it gets a connection of its own, opened on first use and kept with its prepared statements
/// until the database is closed: readers run beside each other and beside one writer, and SQLite makes writers take
/// turns (a waiting writer looks again every millisecond or sooner, for at least 5 s). A read, check and write that
/// must not interleave with another request's runs as one `Transaction`. Statements and results belong to the thread
/// that made them.
class Database {
 public:
  /// No database, and `error` set, when the file cannot be opened or its tables made.
  static std::unique_ptr<Database> Open(const std::filesystem::path& file, std::string& error);
  ~Database();

  /// Prepares `sql` (or takes it prepared from this thread's connection) and binds `values` to its parameters ?1,
  /// ?2, ... in order.
  Statement Query(std::string_view sql, const std::vector<SqlValue>& values = {});
  void Run(std::string_view sql, const std::vector<SqlValue>& values = {}) { Query(sql, values).Run(); }
  void Exec(const std::string& script);
  /// Of this thread's connection.
  int64_t LastInsertId();
  int Changes();
  /// Adds a column to a table made before the column existed (names from the schema, never from input).
  void AddColumnIfMissing(const std::string& table, const std::string& column, const std::string& definition);

 private:
  explicit Database(std::filesystem::path file);
  /// This thread's connection; throws DatabaseError when it cannot be opened.
  StatementCache& Mine();

  std::filesystem::path file_;
  /// Tells databases apart for the threads' last-used cache; never reused.
  uint64_t id_;
  std::mutex mutex_;
  std::unordered_map<std::thread::id, std::unique_ptr<StatementCache>> connections_;
};

/// Runs a block of writes, with the reads they depend on, as one transaction on this thread's connection: it takes
/// the write lock at once, so that two requests' blocks do not interleave; committed by `Commit`, rolled back when
/// left without it.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) db_.Exec("ROLLBACK");
  }
  void Commit() {
    db_.Exec("COMMIT");
    done_ = true;
  }

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace server
