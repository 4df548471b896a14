#include "server/PostgresConnection.h"

#include "server/Database.h"

#include <libpq-fe.h>
#include <poll.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

namespace server {

namespace {

/// Held by every transaction that writes, for its length: such transactions take turns across all the instances
/// on one database, as writers on SQLite do.
constexpr const char* kBeginWrite = "BEGIN; SELECT pg_advisory_xact_lock(2020001)";
/// Each connection's settings. A writer gives up after waiting 5 s for another, as on SQLite; a transaction left
/// open by an instance that stopped answering (without closing its connection) ends after 30 s.
constexpr const char* kSessionSettings =
    "SET client_min_messages = warning; SET lock_timeout = '5s'; SET idle_in_transaction_session_timeout = '30s'";
constexpr const char* kLost = "the connection to the database broke during a transaction";

DatabaseError ResultError(PGconn* db, PGresult* result) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  std::string message = result && *PQresultErrorMessage(result) ? PQresultErrorMessage(result) : PQerrorMessage(db);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  // Class 23 is integrity constraint violation.
  bool constraint = state && state[0] == '2' && state[1] == '3';
  return DatabaseError(message, 0, constraint);
}

bool Succeeded(PGresult* result) {
  auto status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::optional<std::string> ValueText(const SqlValue& value) {
  return std::visit(
      [](const auto& v) -> std::optional<std::string> {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          return std::nullopt;
        } else if constexpr (std::is_same_v<T, std::string>) {
          // A text travels as a C string, and PostgreSQL keeps none with a NUL in it: refused, not cut short.
          if (v.find('\0') != std::string::npos) throw DatabaseError("a text with a NUL character cannot be stored");
          return v;
        } else {
          // Written without the locale: a comma locale must not turn 2.5 into "2,5".
          char text[32];
          auto end = std::to_chars(text, text + sizeof text, v).ptr;
          return std::string(text, end);
        }
      },
      value);
}

class PostgresConnection;

class PostgresStatement final : public PreparedStatement {
 public:
  PostgresStatement(PostgresConnection& connection, std::string name, std::string sql, uint64_t generation)
      : connection_(connection), name_(std::move(name)), sql_(std::move(sql)), generation_(generation) {}
  ~PostgresStatement() override { PQclear(result_); }

  void Bind(int index, const SqlValue& value) override {
    if (index < 1) throw DatabaseError("parameter index out of range");
    if (values_.size() < size_t(index)) values_.resize(size_t(index));
    values_[size_t(index - 1)] = ValueText(value);
  }

  bool Step() override;

  int64_t Int(int column) const override {
    std::string_view text = Value(column);
    int64_t whole = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (error == std::errc() && end == text.data() + text.size()) return whole;
    if (text == "t" || text == "f") return text == "t";
    // A real read as a whole number drops its fraction, as on SQLite.
    return int64_t(std::trunc(Real(column)));
  }

  double Real(int column) const override {
    std::string_view text = Value(column);
    double number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
  }

  std::string Text(int column) const override { return std::string(Value(column)); }
  bool IsNull(int column) const override { return PQgetisnull(result_, row_, column) != 0; }

  void Reset() override {
    PQclear(result_);
    result_ = nullptr;
    row_ = -1;
    values_.clear();
  }

 private:
  std::string_view Value(int column) const {
    return {PQgetvalue(result_, row_, column), size_t(PQgetlength(result_, row_, column))};
  }

  PostgresConnection& connection_;
  std::string name_;
  /// As PostgreSQL reads it, to prepare it again on a connection made anew.
  std::string sql_;
  /// Of the connection it was prepared on.
  uint64_t generation_;
  std::vector<std::optional<std::string>> values_;
  PGresult* result_ = nullptr;
  int row_ = -1;
};

class PostgresConnection final : public Connection {
 public:
  explicit PostgresConnection(PGconn* db) : db_(db) {}
  ~PostgresConnection() override {
    idle.clear();
    PQfinish(db_);
  }

  std::unique_ptr<PreparedStatement> Prepare(std::string_view sql) override {
    Ready();
    std::string name = "s" + std::to_string(++prepared_), text = PostgresSql(sql);
    PrepareAs(name, text);
    return std::make_unique<PostgresStatement>(*this, std::move(name), std::move(text), generation_);
  }

  void PrepareAs(const std::string& name, const std::string& sql) {
    Finish(PQprepare(db_, name.c_str(), sql.c_str(), 0, nullptr), true);
  }

  void Exec(const std::string& script) override {
    Ready();
    Finish(PQexec(db_, script.c_str()), true);
  }

  void BeginWrite() override {
    Ready();
    inTransaction_ = true;
    try {
      Exec(kBeginWrite);
    } catch (const DatabaseError&) {
      Rollback();
      throw;
    }
  }

  void Commit() override {
    bool lost = lost_;
    inTransaction_ = lost_ = false;
    if (lost) throw DatabaseError(kLost);
    Finish(PQexec(db_, "COMMIT"), true);
  }

  void Rollback() override {
    bool lost = lost_;
    inTransaction_ = lost_ = false;
    if (!lost) PQclear(PQexec(db_, "ROLLBACK"));
  }

  /// Before each exchange with the server: a connection the server has closed since (a restart, or an
  /// administrator's cut) is made anew, unless it held a transaction, which is then lost as a whole: its further
  /// statements fail until it ends.
  void Ready() {
    if (lost_) throw DatabaseError(kLost);
    if (!inTransaction_) ReadWhileIdle();
    if (PQstatus(db_) != CONNECTION_BAD) return;
    PQreset(db_);
    if (PQstatus(db_) != CONNECTION_OK) throw DatabaseError("cannot connect to the database again");
    ++generation_;
    Finish(PQexec(db_, kSessionSettings), true);
    if (!inTransaction_) return;
    lost_ = true;
    throw DatabaseError(kLost);
  }

  uint64_t generation() const { return generation_; }

  /// Reads, without waiting, what the server sent while the connection stood idle: a server that closed it sent a
  /// notice and then the end of the stream, which marks the connection bad.
  void ReadWhileIdle() {
    for (int reads = 0; reads < 4 && PQstatus(db_) == CONNECTION_OK; ++reads) {
      pollfd socket{PQsocket(db_), POLLIN, 0};
      if (poll(&socket, 1, 0) != 1) return;
      PQconsumeInput(db_);
    }
  }

  int64_t LastInsertId() override {
    Ready();
    PGresult* result = PQexec(db_, "SELECT lastval()");
    Finish(result);
    int64_t id = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
    PQclear(result);
    return id;
  }

  int Changes() override { return changes_; }

  /// Throws for a failed result (and clears it); else notes how many rows it changed, and clears it when `clear`.
  void Finish(PGresult* result, bool clear = false) {
    if (!Succeeded(result)) {
      DatabaseError error = ResultError(db_, result);
      PQclear(result);
      throw error;
    }
    changes_ = std::atoi(PQcmdTuples(result));
    if (clear) PQclear(result);
  }

  PGconn* db() { return db_; }

 private:
  PGconn* db_;
  uint64_t prepared_ = 0;
  int changes_ = 0;
  /// Counts the times the connection was made anew; the statements prepared before are gone on the server.
  uint64_t generation_ = 0;
  bool inTransaction_ = false;
  /// The connection broke inside a transaction.
  bool lost_ = false;
};

bool PostgresStatement::Step() {
  if (!result_) {
    connection_.Ready();
    if (generation_ != connection_.generation()) {
      connection_.PrepareAs(name_, sql_);
      generation_ = connection_.generation();
    }
    std::vector<const char*> values;
    values.reserve(values_.size());
    for (const auto& value : values_) values.push_back(value ? value->c_str() : nullptr);
    PGresult* result =
        PQexecPrepared(connection_.db(), name_.c_str(), int(values.size()), values.data(), nullptr, nullptr, 0);
    connection_.Finish(result);  // throws, clearing the result, when it failed
    result_ = result;
  }
  if (row_ + 1 >= PQntuples(result_)) return false;
  ++row_;
  return true;
}

void IgnoreNotice(void*, const char*) {}

}  // namespace

std::string PostgresSql(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 8);
  int highest = 0;
  char quote = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    char c = sql[i];
    if (quote) {
      out += c;
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      out += c;
      continue;
    }
    constexpr std::string_view kNoCase = " COLLATE NOCASE";
    if (sql.substr(i, kNoCase.size()) == kNoCase) {
      i += kNoCase.size() - 1;
      continue;
    }
    if (c != '?') {
      out += c;
      continue;
    }
    int number = 0;
    size_t j = i + 1;
    while (j < sql.size() && sql[j] >= '0' && sql[j] <= '9') number = number * 10 + (sql[j++] - '0');
    // A bare "?" takes the number after the highest one so far, as SQLite numbers it.
    if (j == i + 1) number = highest + 1;
    highest = std::max(highest, number);
    out += '$' + std::to_string(number);
    i = j - 1;
  }
  return out;
}

std::string CheckPostgresUrl(const std::string& url) {
  size_t scheme = url.find("://");
  std::string name = scheme == std::string::npos ? "" : url.substr(0, scheme);
  if (name != "postgresql" && name != "postgres")
    return "the database must be given as postgresql://USER@HOST:PORT/DB";
  size_t authority = scheme + 3, end = url.find_first_of("/?", authority);
  std::string host = url.substr(authority, end == std::string::npos ? std::string::npos : end - authority);
  size_t at = host.rfind('@');
  bool passwordInUrl = at != std::string::npos && host.substr(0, at).find(':') != std::string::npos;
  if (passwordInUrl || url.find("password=") != std::string::npos)
    return "the database password goes in the PostgreSQL password file or PGPASSWORD, never in the database address";
  return "";
}

std::unique_ptr<Connection> ConnectPostgres(const std::string& url) {
  PGconn* raw = PQconnectdb(url.c_str());
  if (!raw || PQstatus(raw) != CONNECTION_OK) {
    std::string error = raw ? PQerrorMessage(raw) : "out of memory";
    while (!error.empty() && error.back() == '\n') error.pop_back();
    PQfinish(raw);
    throw DatabaseError("cannot connect to the database: " + error);
  }
  // Notices ("already exists, skipping" when the schema is made again) are not errors.
  PQsetNoticeProcessor(raw, IgnoreNotice, nullptr);
  auto connection = std::make_unique<PostgresConnection>(raw);
  connection->Exec(kSessionSettings);
  return connection;
}

}  // namespace server
