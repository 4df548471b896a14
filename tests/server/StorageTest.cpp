/*
 * Checks what depends on how the service keeps its data: file permissions, restarts, upgrades of
 * older tables, simultaneous clients, failed starts and lost connections. One fixture goes by
 * three names, so that a test can run on both storages, on SQLite alone or on PostgreSQL alone.
 * Several tests reach past the service through OwnerDatabase; those that alter tables stop the
 * service first and start it again, so that its start has to deal with the older layout.
 */
#include "ServiceFixture.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace server_test {
namespace {

namespace fs = std::filesystem;

using StorageTest = ServiceFixture;
/// What only the SQLite file has.
using SqliteStorageTest = ServiceFixture;
/// What only the PostgreSQL database has.
using PostgresStorageTest = ServiceFixture;

// The mask keeps the read, write and execute bits and leaves out the set-id and sticky bits.
fs::perms Mode(const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; }

TEST_P(SqliteStorageTest, DataFolderAndSecretsAreOwnerOnly) {
  Account("ann");
  constexpr auto kOwnerRw = fs::perms::owner_read | fs::perms::owner_write;
  EXPECT_EQ(Mode(settings_.dataDir), fs::perms::owner_all);
  EXPECT_EQ(Mode(settings_.dataDir / "vorna.db"), kOwnerRw);
  EXPECT_EQ(Mode(settings_.dataDir / "service-key.pem"), kOwnerRw);
  // SQLite normally removes the -wal file when the last connection closes, so this has to be
  // checked while the service is running.
  ASSERT_TRUE(fs::exists(settings_.dataDir / "vorna.db-wal"));
  EXPECT_EQ(Mode(settings_.dataDir / "vorna.db-wal"), kOwnerRw);
}

TEST_P(SqliteStorageTest, DatabaseRunsInWalModeAndKeepsAccountsAcrossRestarts) {
  Account("ann");
  RestartService();
  EXPECT_EQ(Connect()->Login("ann", "ann-pw")["success"], true);
  // The service is stopped first, so the connection below stands alone. WAL mode is recorded in
  // the database file, which is why a new connection reports it without setting it.
  service_.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((settings_.dataDir / "vorna.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* row = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &row, nullptr);
  ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)), "wal");
  sqlite3_finalize(row);
  sqlite3_close(db);
}

// SQLite checks sig_times in memory; a service that dies without stopping must still find them in the file.
TEST_P(SqliteStorageTest, ASessionsLastSigTimeIsWrittenDownWhileTheServiceRuns) {
  auto ann = Account("ann");
  // The request is built separately from its sending so that its sig_time is known for the
  // comparison.
  auto ping = ann->Data("ping");
  int64_t sigTime = std::stoll(ping["sig_time"].get<std::string>());
  ASSERT_EQ(ann->Send("server.php", ping.dump())["success"], true);
  auto db = OwnerDatabase();
  int64_t stored = 0;
  // Waits for the value up to 100 times 50 ms, about 5 seconds, and stops as soon as it appears.
  // Ann sends nothing more meanwhile, so the stored maximum must end up exactly equal.
  for (int i = 0; i < 100 && stored < sigTime; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto row = db->Query("SELECT MAX(last_sig_time) FROM sessions");
    stored = row.Step() ? row.Int(0) : 0;
  }
  EXPECT_EQ(stored, sigTime);
}

TEST_P(StorageTest, MailKeptBeforeGroupsExistedStaysAfterTheUpgrade) {
  int64_t annId = 0;
  auto ann = Account("ann", &annId);
  auto bob = Account("bob");
  ASSERT_EQ(ann->Call("mail.php", "send", {{"Username", "bob"}, {"Subject", "old"}, {"Message", "m"}})["success"],
            true);
  service_.reset();
  // The mail table as the service made it before groups: without its group column.
  OwnerDatabase()->Exec("ALTER TABLE mail DROP COLUMN group_id");

  StartService();
  // The restarted service may listen on another port, so bob needs a new client and a new login.
  bob = Connect();
  ASSERT_EQ(bob->Login("bob", "bob-pw")["success"], true);
  Json inbox = bob->Call("mail.php", "list", {{"Type", "0"}, {"Limit", "10"}, {"Page", "1"}});
  ASSERT_EQ(inbox["total"], 1) << bob->raw();
  EXPECT_EQ(inbox["results"][0]["Subject"], "old");
  // Mail from before the upgrade counts as direct mail, with group 0. The send after this shows
  // that the upgraded table takes new rows as well.
  EXPECT_EQ(inbox["results"][0]["IdGroup"], 0);
  EXPECT_EQ(bob->Call("mail.php", "send", {{"Id", std::to_string(annId)}, {"Subject", "new"}, {"Message", "m"}})
                ["success"],
            true);
}

TEST_P(StorageTest, SessionsKeptBeforeSigTimesWereStoredGoOnAfterTheUpgrade) {
  auto ann = Account("ann");
  // Built before the stop but sent only after the restart. Its sig_time must be accepted once,
  // although the session's stored last value has been set aside.
  std::string ping = ann->Data("ping").dump();
  service_.reset();
  // The sessions table as the service made it before it kept each session's last sig_time. (SQLite cannot drop
  // that column from the table as it stands, so it is set aside under another name.)
  OwnerDatabase()->Exec("ALTER TABLE sessions RENAME COLUMN last_sig_time TO set_aside");

  StartService();
  // Keeps ann's client and its session and only points it at the new port; a new login would not
  // test the old session.
  ann->MoveTo(service_->port());
  EXPECT_EQ(ann->Send("server.php", ping)["success"], true) << ann->raw();
  // The same text again has the same sig_time, which is no longer later than the last one. The
  // Ping after it makes a new request and passes.
  EXPECT_EQ(ann->Send("server.php", ping),
            (Json{{"success", false}, {"message", "Stale request: sig_time is not later than the last one"}}));
  EXPECT_EQ(ann->Ping()["success"], true) << ann->raw();
}

TEST_P(StorageTest, ClientsAtOnceAreAllAnsweredAndEveryWriteLands) {
  // Each request thread reads and writes through a connection of its own; writers take turns.
  constexpr int kClients = 8, kRounds = 15;
  std::vector<std::unique_ptr<TestClient>> clients;
  std::vector<int64_t> ids(kClients);
  // The accounts are made one after another before a thread starts, so each search can expect the
  // full number of them.
  for (int c = 0; c < kClients; ++c) clients.push_back(Account("user" + std::to_string(c), &ids[size_t(c)]));
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < kClients; ++c)
    threads.emplace_back([&, c] {
      // A thread uses only its own client and id. The failure count is the one thing the threads
      // write in common, hence the atomic.
      TestClient& client = *clients[size_t(c)];
      std::string name = "user" + std::to_string(c);
      for (int round = 1; round <= kRounds; ++round) {
        Json saved = client.Call("users.php", "update",
                                 {{"Id", std::to_string(ids[size_t(c)])}, {"Username", name},
                                  {"CustomData", "{\"round\": " + std::to_string(round) + "}"}});
        // A round passes when the update, the ping and the search all succeed. The search asks for
        // 5 per page but must report a total of 8, since the total is not limited by the page.
        bool ok = saved.is_object() && saved.value("success", false) && client.Ping().value("success", false) &&
                  client.Call("users.php", "search", {{"Limit", "5"}, {"Page", "1"}}).value("total", 0) == kClients;
        if (!ok) ++failures;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  // Each account must hold the data of its own last round, 15, which shows that no write was lost
  // or landed on another account.
  for (int c = 0; c < kClients; ++c)
    EXPECT_EQ(TestClient::Message(clients[size_t(c)]->Ping())["CustomData"]["round"], kRounds);
}

TEST_P(StorageTest, StartFailsWithAReasonWithoutCredentialsOrWithAnUnreadableKey) {
  server::ServiceSettings missing = settings_;
  missing.appSecret.clear();
  server::VornaService noSecret(missing);
  EXPECT_EQ(noSecret.Start(), 0);
  EXPECT_EQ(noSecret.error(), "missing app id or app secret");

  // Stops the fixture's service before the key file it uses is overwritten. The temporary stream
  // closes at the end of its statement, so the text is in the file when Start reads it.
  service_.reset();
  std::ofstream(settings_.dataDir / "service-key.pem") << "not a key";
  server::VornaService damaged(settings_);
  EXPECT_EQ(damaged.Start(), 0);
  EXPECT_NE(damaged.error().find("cannot read the service key"), std::string::npos);
}

TEST_P(StorageTest, StopRightAfterStartAndTwiceIsSafe) {
  for (int i = 0; i < 3; ++i) {
    // The fixture's own service keeps running on the same storage meanwhile.
    server::VornaService service(settings_);
    ASSERT_GT(service.Start(), 0);
    service.Stop();
    service.Stop();
  }
}

TEST_P(PostgresStorageTest, ConnectionsTheDatabaseCutAreMadeAnewAndTheServiceGoesOn) {
  int64_t id = 0;
  auto ann = Account("ann", &id);
  ann->http().set_keep_alive(true);  // one request thread, and so one database connection, serves all its requests
  ASSERT_EQ(ann->Call("users.php", "update", {{"Id", std::to_string(id)}, {"CustomData", "{\"ticket\": 5}"}})
                ["success"],
            true);
  // As a restart of the database, or its administrator, would: every connection of the service is closed.
  auto owner = OwnerDatabase();
  // Leaves out the connection that asks, which would otherwise cut itself off and could not do the
  // counting below.
  const std::string others = "FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()";
  owner->Run("SELECT pg_terminate_backend(pid) " + others);
  // pg_terminate_backend only sends a signal, so the connections may linger for a moment. The loop
  // waits up to 500 times 10 ms, about 5 seconds, for them to go.
  for (int i = 0; i < 500; ++i) {
    auto left = owner->Query("SELECT COUNT(*) " + others);
    if (left.Step() && left.Int(0) == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The very first request after the cut must succeed, with the session and the saved data intact.
  Json ping = ann->Ping();
  ASSERT_EQ(ping["success"], true) << ann->raw();
  EXPECT_EQ(TestClient::Message(ping)["CustomData"]["ticket"], 5);
  EXPECT_EQ(Connect()->Login("ann", "ann-pw")["success"], true);
}

TEST_P(PostgresStorageTest, ATextWithANulCharacterIsRefusedNotCutShort) {
  auto ann = Account("ann");
  auto bob = Account("bob");
  // The length 3 is needed: without it the string would end at the NUL and be just "a". PostgreSQL
  // text cannot hold that character, so the send must fail, and bob's empty inbox shows that no
  // shortened mail was stored.
  Json sent =
      ann->Call("mail.php", "send", {{"Username", "bob"}, {"Subject", std::string("a\0b", 3)}, {"Message", "m"}});
  EXPECT_EQ(sent["success"], false) << ann->raw();
  EXPECT_EQ(bob->Call("mail.php", "list", {{"Type", "0"}, {"Limit", "10"}, {"Page", "1"}})["total"], 0);
}

}  // namespace
INSTANTIATE_TEST_SUITE_P(Storage, StorageTest, BothStorages(), StorageName);
// The two narrower suites get a single storage each, because their tests look at files or server
// connections that the other storage does not have.
INSTANTIATE_TEST_SUITE_P(Storage, SqliteStorageTest, ::testing::Values(Storage::kSqlite), StorageName);
INSTANTIATE_TEST_SUITE_P(Storage, PostgresStorageTest, ::testing::Values(Storage::kPostgres), StorageName);

}  // namespace server_test
