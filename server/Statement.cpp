#include "server/Statement.h"

#include "server/Database.h"

#include <sqlite3.h>

#include <type_traits>

namespace server {

StatementCache::~StatementCache() {
  for (auto& [sql, statements] : idle)
    for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
  sqlite3_close(db);
}

Statement::Statement(StatementCache& cache, std::string_view sql) : cache_(&cache) {
  auto it = cache.idle.find(sql);
  if (it == cache.idle.end()) it = cache.idle.emplace(std::string(sql), StatementCache::IdleList{}).first;
  home_ = &it->second;
  if (!home_->empty()) {
    stmt_ = home_->back();
    home_->pop_back();
    --cache.kept;
    return;
  }
  if (sqlite3_prepare_v3(cache.db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
      SQLITE_OK)
    throw DatabaseError(sqlite3_errmsg(cache.db));
}

Statement::Statement(Statement&& other) noexcept : cache_(other.cache_), home_(other.home_), stmt_(other.stmt_) {
  other.stmt_ = nullptr;
}

Statement::~Statement() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  if (cache_->kept >= StatementCache::kMaxKept) {
    sqlite3_finalize(stmt_);
    return;
  }
  home_->push_back(stmt_);
  ++cache_->kept;
}

Statement& Statement::Bind(int index, const SqlValue& value) {
  int rc = std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) return sqlite3_bind_null(stmt_, index);
        else if constexpr (std::is_same_v<T, int64_t>) return sqlite3_bind_int64(stmt_, index, v);
        else if constexpr (std::is_same_v<T, double>) return sqlite3_bind_double(stmt_, index, v);
        else return sqlite3_bind_text(stmt_, index, v.data(), int(v.size()), SQLITE_TRANSIENT);
      },
      value);
  if (rc != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(cache_->db));
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw DatabaseError(sqlite3_errmsg(cache_->db), rc);
}

void Statement::Run() {
  while (Step()) {
  }
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::Real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(stmt_, column))) : "";
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

}  // namespace server
