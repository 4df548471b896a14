#include "server/Database.h"

#include "server/PrivateFiles.h"
#include "server/Schema.h"

#include <sqlite3.h>

namespace server {

std::unique_ptr<Database> Database::Open(const std::filesystem::path& file, std::string& error) {
  error = TouchPrivateFile(file);
  if (!error.empty()) return nullptr;
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
    error = "cannot open database " + file.string() + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory");
    sqlite3_close(raw);
    return nullptr;
  }
  std::unique_ptr<Database> db(new Database(raw));
  try {
    sqlite3_busy_timeout(raw, 5000);
    db->Exec("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;");
    db->Exec(kSchema);
    for (const AddedColumn& added : kAddedColumns) db->AddColumnIfMissing(added.table, added.column, added.definition);
  } catch (const DatabaseError& e) {
    error = "cannot prepare database " + file.string() + ": " + e.what();
    return nullptr;
  }
  return db;
}

Database::~Database() { sqlite3_close(db_); }

Statement Database::Query(std::string_view sql, const std::vector<SqlValue>& values) {
  Statement statement(db_, sql);
  for (size_t i = 0; i < values.size(); ++i) statement.Bind(int(i + 1), values[i]);
  return statement;
}

void Database::Exec(const std::string& script) {
  char* message = nullptr;
  if (sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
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

int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int Database::Changes() const { return sqlite3_changes(db_); }

}  // namespace server
