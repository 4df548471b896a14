#include "server/PostgresConnection.h"

#include "server/Database.h"

#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

namespace server {

namespace {

/// Held by every transaction that writes, for its length: such transactions take turns across all the instances
/// on one database, as writers on SQLite do.
constexpr const char* kBeginWrite = "BEGIN; SELECT pg_advisory_xact_lock(2020001)";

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
  PostgresStatement(PostgresConnection& connection, std::string name)
      : connection_(connection), name_(std::move(name)) {}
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
    std::string name = "s" + std::to_string(++prepared_);
    PGresult* result = PQprepare(db_, name.c_str(), PostgresSql(sql).c_str(), 0, nullptr);
    if (!Succeeded(result)) {
      DatabaseError error = ResultError(db_, result);
      PQclear(result);
      throw error;
    }
    PQclear(result);
    return std::make_unique<PostgresStatement>(*this, std::move(name));
  }

  void Exec(const std::string& script) override {
    PGresult* result = PQexec(db_, script.c_str());
    Finish(result);
    PQclear(result);
  }

  void BeginWrite() override { Exec(kBeginWrite); }

  int64_t LastInsertId() override {
    PGresult* result = PQexec(db_, "SELECT lastval()");
    Finish(result);
    int64_t id = std::strtoll(PQgetvalue(result, 0, 0), nullptr, 10);
    PQclear(result);
    return id;
  }

  int Changes() override { return changes_; }

  /// Throws for a failed result; else notes how many rows it changed.
  void Finish(PGresult* result) {
    if (!Succeeded(result)) {
      DatabaseError error = ResultError(db_, result);
      PQclear(result);
      throw error;
    }
    changes_ = std::atoi(PQcmdTuples(result));
  }

  PGconn* db() { return db_; }

 private:
  PGconn* db_;
  uint64_t prepared_ = 0;
  int changes_ = 0;
};

bool PostgresStatement::Step() {
  if (!result_) {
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
  connection->Exec("SET client_min_messages = warning");
  return connection;
}

}  // namespace server
