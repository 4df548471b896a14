#pragma once

#include <gtest/gtest.h>

#include <string>

namespace server_test {

/// Where the service under test keeps its data.
enum class Storage { kSqlite, kPostgres };

inline auto BothStorages() { return ::testing::Values(Storage::kSqlite, Storage::kPostgres); }
inline std::string StorageName(const ::testing::TestParamInfo<Storage>& info) {
  return info.param == Storage::kSqlite ? "Sqlite" : "Postgres";
}

/// The PostgreSQL cluster the tests share: the one `postgres-cluster` started for the test run (its folder in
/// VORNA_TEST_POSTGRES_DIR), or else one this process starts on first use and stops when it ends.
class TestPostgres {
 public:
  /// The address of a new, empty database; empty when PostgreSQL cannot start, and `reason` says why.
  static std::string NewDatabase(std::string& reason);
  /// Drops a database `NewDatabase` made, once nothing is connected to it any more.
  static void DropDatabase(const std::string& url);
};

}  // namespace server_test
