#pragma once

#include "server/Schema.h"
#include "server/Statement.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server {

struct DatabaseError : std::runtime_error {
  explicit DatabaseError(const std::string& what, int code = 0, bool constraint = false)
      : std::runtime_error(what), code(code), constraint(constraint) {}
  /// SQLite's result code; 0 from PostgreSQL.
  int code;
  /// A uniqueness or other constraint refused the write.
  bool constraint;
};

/// The service's storage: one SQLite file (WAL mode, foreign keys on, owner-only), or one PostgreSQL database that
/// any number of service instances share. Every table is made, or brought up to date, on open.
///
/// Each thread that uses it gets a connection of its own, opened on first use and kept with its prepared statements
/// until the database is closed: readers run beside each other and beside one writer. A read, check and write that
/// must not interleave with another request's (on any instance) runs as one `Transaction`. Statements and results
/// belong to the thread that made them. SQL is written as SQLite reads it; a PostgreSQL connection spells the few
/// differences (see `PostgresSql`).
class Database {
 public:
  /// The SQLite file `file`; no database, and `error` set, when it cannot be opened or its tables made.
  static std::unique_ptr<Database> Open(const std::filesystem::path& file, std::string& error);
  /// The PostgreSQL database at `url` (see `ConnectPostgres`).
  static std::unique_ptr<Database> OpenPostgres(const std::string& url, std::string& error);
  /// The PostgreSQL database at `url` where one is given; else the SQLite file "vorna.db" in `dataDir`.
  static std::unique_ptr<Database> OpenStorage(const std::string& url, const std::filesystem::path& dataDir,
                                               std::string& error);
  ~Database();

  Dialect dialect() const { return dialect_; }

  /// Prepares `sql` (or takes it prepared from this thread's connection) and binds `values` to its parameters ?1,
  /// ?2, ... in order.
  Statement Query(std::string_view sql, const std::vector<SqlValue>& values = {});
  void Run(std::string_view sql, const std::vector<SqlValue>& values = {}) { Query(sql, values).Run(); }
  void Exec(const std::string& script) { Mine().Exec(script); }
  void BeginWrite() { Mine().BeginWrite(); }
  void Commit() { Mine().Commit(); }
  void Rollback() { Mine().Rollback(); }
  /// Of this thread's connection.
  int64_t LastInsertId() { return Mine().LastInsertId(); }
  int Changes() { return Mine().Changes(); }

 private:
  using Connect = std::function<std::unique_ptr<Connection>()>;
  Database(Dialect dialect, Connect connect);
  /// Makes the tables missing and adds the columns missing; throws DatabaseError.
  void Migrate();
  /// This thread's connection; throws DatabaseError when it cannot be opened.
  Connection& Mine();

  Dialect dialect_;
  Connect connect_;
  /// Tells databases apart for the threads' last-used cache; never reused.
  uint64_t id_;
  std::mutex mutex_;
  std::unordered_map<std::thread::id, std::unique_ptr<Connection>> connections_;
};

/// Runs a block of writes, with the reads they depend on, as one transaction on this thread's connection: no other
/// writing transaction on the database runs beside it; committed by `Commit`, rolled back when left without it. A
/// statement that fails inside it (on PostgreSQL) spoils the rest of it, so a block that catches a failed write
/// leaves without committing.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db_.BeginWrite(); }
  ~Transaction() {
    if (!done_) db_.Rollback();
  }
  void Commit() {
    db_.Commit();
    done_ = true;
  }

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace server
