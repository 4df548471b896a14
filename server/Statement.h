#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

/// A value bound to a statement parameter; outside input reaches SQL only this way.
using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string>;

/// One SQLite connection with the statements it has prepared and that no `Statement` holds at the moment, by SQL
/// text. Used by one thread at a time; closes the connection when dropped.
struct StatementCache {
  /// Beyond this many kept statements, finished ones are let go instead (queries whose text varies with a list).
  static constexpr size_t kMaxKept = 256;

  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using IdleList = std::vector<sqlite3_stmt*>;

  explicit StatementCache(sqlite3* connection) : db(connection) {}
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;
  ~StatementCache();

  sqlite3* db;
  /// A list's address stays the same while the cache lives, so a statement remembers where it goes back to.
  std::unordered_map<std::string, IdleList, TextHash, std::equal_to<>> idle;
  size_t kept = 0;
};

/// One prepared SQLite statement, handed back to its connection's cache when done. Parameters are numbered from 1;
/// columns from 0. Failures throw `DatabaseError`, which the request handler turns into an error reply.
class Statement {
 public:
  Statement(StatementCache& cache, std::string_view sql);
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Statement& Bind(int index, const SqlValue& value);

  /// True while a row is ready to read; false once the statement has run to its end.
  bool Step();
  /// Runs a statement that returns no rows.
  void Run();

  int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  StatementCache* cache_;
  StatementCache::IdleList* home_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace server
