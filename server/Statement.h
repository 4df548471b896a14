#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace server {

/// A value bound to a statement parameter; outside input reaches SQL only this way.
using SqlValue = std::variant<std::nullptr_t, int64_t, double, std::string>;

/// One statement prepared on a connection of one of the storages. Parameters are numbered from 1; columns from 0.
/// Failures throw `DatabaseError`.
class PreparedStatement {
 public:
  virtual ~PreparedStatement() = default;
  virtual void Bind(int index, const SqlValue& value) = 0;
  /// True while a row is ready to read; false once the statement has run to its end.
  virtual bool Step() = 0;
  virtual int64_t Int(int column) const = 0;
  virtual double Real(int column) const = 0;
  virtual std::string Text(int column) const = 0;
  virtual bool IsNull(int column) const = 0;
  /// Back to unbound and unrun, for the next use.
  virtual void Reset() = 0;
};

/// One connection to the storage, with the statements it has prepared and that no `Statement` holds at the moment,
/// by SQL text. Used by one thread at a time; closes the connection when dropped.
class Connection {
 public:
  /// Beyond this many kept statements, finished ones are let go instead (queries whose text varies with a list).
  static constexpr size_t kMaxKept = 256;

  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using IdleList = std::vector<std::unique_ptr<PreparedStatement>>;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  /// Derived connections drop `idle` before they close.
  virtual ~Connection() = default;

  /// `sql` is written with SQLite's placeholders ?1, ?2, ... or ?; a connection of another storage spells it anew.
  virtual std::unique_ptr<PreparedStatement> Prepare(std::string_view sql) = 0;
  virtual void Exec(const std::string& script) = 0;
  /// Starts a transaction that writes: two connections' such transactions never interleave.
  virtual void BeginWrite() = 0;
  virtual void Commit() = 0;
  /// Never throws: a transaction that cannot be rolled back is gone with its connection.
  virtual void Rollback() = 0;
  /// The id the last insert on this connection gave its row.
  virtual int64_t LastInsertId() = 0;
  /// Rows the last statement on this connection changed.
  virtual int Changes() = 0;

  /// A list's address stays the same while the connection lives, so a statement remembers where it goes back to.
  std::unordered_map<std::string, IdleList, TextHash, std::equal_to<>> idle;
  size_t kept = 0;
};

/// One prepared statement, handed back to its connection's idle list when done. Parameters are numbered from 1;
/// columns from 0. Failures throw `DatabaseError`, which the request handler turns into an error reply.
class Statement {
 public:
  Statement(Connection& connection, std::string_view sql);
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  Statement& Bind(int index, const SqlValue& value) {
    statement_->Bind(index, value);
    return *this;
  }

  /// True while a row is ready to read; false once the statement has run to its end.
  bool Step() { return statement_->Step(); }
  /// Runs a statement that returns no rows.
  void Run() {
    while (Step()) {
    }
  }

  int64_t Int(int column) const { return statement_->Int(column); }
  double Real(int column) const { return statement_->Real(column); }
  std::string Text(int column) const { return statement_->Text(column); }
  bool IsNull(int column) const { return statement_->IsNull(column); }

 private:
  Connection* connection_;
  Connection::IdleList* home_;
  std::unique_ptr<PreparedStatement> statement_;
};

}  // namespace server
