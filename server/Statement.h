#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

/// A value bound to a statement parameter; outside input reaches SQL only this way.
using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string>;

/// One prepared SQLite statement. Parameters are numbered from 1; columns from 0. Failures throw
/// `DatabaseError`, which the request handler turns into an error reply.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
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
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace server
