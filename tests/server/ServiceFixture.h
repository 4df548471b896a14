#pragma once

#include "ServerCodeSigner.h"
#include "TestClient.h"
#include "TestPostgres.h"

#include "server/Database.h"
#include "server/VornaService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace server_test {

inline constexpr const char* kAppId = "prize-parade";
inline constexpr const char* kAppSecret = "test-secret-7f3a";

/// A service on an ephemeral loopback port over a fresh data folder, and on the storage the test runs with (a fresh
/// PostgreSQL database in the tests' cluster, or "vorna.db" in the data folder), and clients that have shaken hands.
class ServiceFixture : public ::testing::TestWithParam<Storage> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vorna-test-XXXXXX";
    root_ = mkdtemp(pattern);
    if (GetParam() == Storage::kPostgres) {
      std::string reason;
      settings_.database = TestPostgres::NewDatabase(reason);
      if (settings_.database.empty()) GTEST_SKIP() << "PostgreSQL is not available: " << reason;
    }
    settings_.dataDir = root_ / "data";
    settings_.appId = kAppId;
    settings_.appSecret = kAppSecret;
    settings_.passwordIterations = 1000;  // the stored hashes name their cost, so tests may pay less
    settings_.platformKeyFile = root_ / "game-services" / "server-code-key.pub.pem";
    signer_ = std::make_unique<ServerCodeSigner>(settings_.platformKeyFile);
    StartService();
  }

  void TearDown() override {
    service_.reset();
    if (!settings_.database.empty()) TestPostgres::DropDatabase(settings_.database);
    std::filesystem::remove_all(root_);
  }

  /// The service's storage, opened as the owner commands open it.
  std::unique_ptr<server::Database> OwnerDatabase() {
    std::string error;
    auto db = server::Database::OpenStorage(settings_.database, settings_.dataDir, error);
    EXPECT_TRUE(db) << error;
    return db;
  }

  void StartService() {
    service_ = std::make_unique<server::VornaService>(settings_);
    ASSERT_GT(service_->Start(), 0) << service_->error();
  }

  void RestartService() {
    service_.reset();
    StartService();
  }

  /// A client that has completed the handshake.
  std::unique_ptr<TestClient> Connect() {
    auto client = std::make_unique<TestClient>(service_->port(), kAppId, kAppSecret);
    EXPECT_TRUE(client->Handshake());
    return client;
  }

  /// A connected client logged in to a new account `name` (password = name + "-pw"); its id in `id`.
  std::unique_ptr<TestClient> Account(const std::string& name, int64_t* id = nullptr) {
    auto client = Connect();
    EXPECT_EQ(client->Create(name, name + "-pw").value("success", false), true) << client->raw();
    Json login = client->Login(name, name + "-pw");
    EXPECT_EQ(login.value("success", false), true) << client->raw();
    if (id) *id = TestClient::Message(login).value("Id", int64_t(0));
    client->Ping();
    return client;
  }

  std::filesystem::path root_;
  server::ServiceSettings settings_;
  /// Signs the server codes that the service's platform key checks.
  std::unique_ptr<ServerCodeSigner> signer_;
  std::unique_ptr<server::VornaService> service_;
};

}  // namespace server_test
