/*
 * Opens the storage, brings its tables up to date and gives each thread a connection of its own.
 * The opening functions wrap a connection maker for the chosen dialect in a Database and run
 * Migrate before handing the object out; a DatabaseError on the way becomes an error text and a
 * null result. Statements reach their connection through Mine, which tries a thread-local cache
 * first and then the map guarded by the mutex.
 */
#include "server/Database.h"

#include "server/PostgresConnection.h"
#include "server/PrivateFiles.h"
#include "server/SqliteConnection.h"

#include <atomic>

namespace server {

namespace {

std::atomic<uint64_t> nextDatabaseId{1};

/// The database this thread used last and its connection there: most queries find it without taking a lock.
struct LastUsed {
  // Ids start at 1, so 0 matches no database and a new thread goes to the map. Matching by id also
  // keeps a pointer left from a closed database from being followed.
  uint64_t database = 0;
  Connection* connection = nullptr;
};
thread_local LastUsed lastUsed;

/// Held while one instance makes or upgrades the tables, so that instances starting together do not race.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(2020000)";

}  // namespace

Database::Database(Dialect dialect, Connect connect)
    : dialect_(dialect), connect_(std::move(connect)), id_(nextDatabaseId++) {}

std::unique_ptr<Database> Database::Open(const std::filesystem::path& file, std::string& error) {
  error = TouchPrivateFile(file);
  if (!error.empty()) return nullptr;
  std::unique_ptr<Database> db(new Database(Dialect::kSqlite, [file] { return ConnectSqlite(file); }));
  try {
    // SQLite stores this mode in the file, so setting it once here also serves the connections
    // opened later.
    db->Exec("PRAGMA journal_mode=WAL;");
    db->Migrate();
  } catch (const DatabaseError& e) {
    error = "cannot prepare database " + file.string() + ": " + e.what();
    return nullptr;
  }
  return db;
}

std::unique_ptr<Database> Database::OpenPostgres(const std::string& url, std::string& error) {
  error = CheckPostgresUrl(url);
  if (!error.empty()) return nullptr;
  std::unique_ptr<Database> db(new Database(Dialect::kPostgres, [url] { return ConnectPostgres(url); }));
  try {
    db->Migrate();
  } catch (const DatabaseError& e) {
    error = std::string("cannot prepare the PostgreSQL database: ") + e.what();
    return nullptr;
  }
  return db;
}

std::unique_ptr<Database> Database::OpenStorage(const std::string& url, const std::filesystem::path& dataDir,
                                                std::string& error) {
  return url.empty() ? Open(dataDir / "vorna.db", error) : OpenPostgres(url, error);
}

// The threads that used the database are done with it by now (the service joins its threads first).
Database::~Database() = default;

void Database::Migrate() {
  if (dialect_ == Dialect::kSqlite) {
    Exec(SchemaFor(dialect_, kSchema));
    for (const AddedColumn& added : kAddedColumns) {
      // SQLite has no "ADD COLUMN IF NOT EXISTS", so the table's columns are looked up first.
      auto columns = Query("SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2", {added.table, added.column});
      if (!columns.Step())
        Exec(std::string("ALTER TABLE ") + added.table + " ADD COLUMN " + added.column + " " + added.definition);
    }
    return;
  }
  // The whole upgrade is one transaction, because the lock lasts until its end: a second instance
  // waits at the lock, then finds the tables and columns made and adds nothing.
  std::string script = std::string("BEGIN; ") + kMigrationLock + "; CREATE EXTENSION IF NOT EXISTS citext;" +
                       SchemaFor(dialect_, kSchema);
  for (const AddedColumn& added : kAddedColumns)
    script += std::string("ALTER TABLE ") + added.table + " ADD COLUMN IF NOT EXISTS " + added.column + " " +
              SchemaFor(dialect_, added.definition) + ";\n";
  Exec(script + "COMMIT;");
}

Connection& Database::Mine() {
  if (lastUsed.database == id_) return *lastUsed.connection;
  std::lock_guard lock(mutex_);
  auto& connection = connections_[std::this_thread::get_id()];
  // Connections are opened under the lock, one at a time. If opening throws, the entry stays empty
  // and the cache unchanged, so the thread's next call tries again.
  if (!connection) connection = connect_();
  lastUsed = {id_, connection.get()};
  return *connection;
}

Statement Database::Query(std::string_view sql, const std::vector<SqlValue>& values) {
  Statement statement(Mine(), sql);
  for (size_t i = 0; i < values.size(); ++i) statement.Bind(int(i + 1), values[i]);
  return statement;
}

}  // namespace server
