#pragma once

#include "server/Statement.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

struct DatabaseError : std::runtime_error {
  explicit DatabaseError(const std::string& what, int code = 0) : std::runtime_error(what), code(code) {}
  int code;
};

/// The service's one SQLite file (WAL mode, foreign keys on, owner-only). One connection, used under `mutex()`
/// by whichever request thread holds it; every table is made on open.
class Database {
 public:
  /// No database, and `error` set, when the file cannot be opened or its tables made.
  static std::unique_ptr<Database> Open(const std::filesystem::path& file, std::string& error);
  ~Database();

  std::mutex& mutex() { return mutex_; }

  /// Prepares `sql` and binds `values` to its parameters ?1, ?2, ... in order.
  Statement Query(std::string_view sql, const std::vector<SqlValue>& values = {});
  void Run(std::string_view sql, const std::vector<SqlValue>& values = {}) { Query(sql, values).Run(); }
  void Exec(const std::string& script);
  /// Adds a column to a table made before the column existed (names from the schema, never from input).
  void AddColumnIfMissing(const std::string& table, const std::string& column, const std::string& definition);
  int64_t LastInsertId() const;
  int Changes() const;

 private:
  explicit Database(struct sqlite3* db) : db_(db) {}

  struct sqlite3* db_;
  std::mutex mutex_;
};

/// Runs a block of writes as one transaction: committed by `Commit`, rolled back when left without it.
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
