/*
 * Hands each caller a database of its own on a PostgreSQL cluster that the process looks up or
 * starts once, on first use. Creating and dropping go through a short connection to the
 * maintenance database, and a failure to create travels back as text, so a test can report why it
 * has no database.
 */
#include "TestPostgres.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace server_test {

namespace {

// A missing file gives an empty line, which Cluster takes as no address or no reason.
std::string ReadLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

/// The cluster's address ("postgresql://USER@HOST:PORT") or, empty, why there is none.
struct Cluster {
  std::string url;
  std::string reason;
  /// Set when this process started the cluster and must stop it.
  std::filesystem::path own;

  Cluster() {
    const char* shared = std::getenv("VORNA_TEST_POSTGRES_DIR");
    std::filesystem::path dir;
    if (shared && *shared) {
      dir = shared;
    } else {
      // mkdtemp writes the folder's name over the X's, so this must be a writable array.
      char pattern[] = "/tmp/vorna-pg-XXXXXX";
      if (!mkdtemp(pattern)) {
        reason = "no temporary folder for PostgreSQL";
        return;
      }
      own = dir = pattern;
      std::string command = std::string(VORNA_POSTGRES_CLUSTER) + " start " + dir.string();
      if (std::system(command.c_str()) != 0) reason = "the PostgreSQL cluster script failed";
    }
    url = ReadLine(dir / "url");
    if (url.empty() && reason.empty()) reason = ReadLine(dir / "reason");
    if (url.empty() && reason.empty()) reason = "PostgreSQL did not start (no address in " + dir.string() + ")";
  }

  ~Cluster() {
    if (own.empty()) return;
    std::string command = std::string(VORNA_POSTGRES_CLUSTER) + " stop " + own.string();
    if (std::system(command.c_str()) != 0) std::filesystem::remove_all(own);
  }
};

Cluster& TheCluster() {
  static Cluster cluster;
  return cluster;
}

/// Runs one statement on the cluster's maintenance database; the error text, empty on success.
std::string Maintain(const std::string& sql) {
  PGconn* db = PQconnectdb((TheCluster().url + "/postgres").c_str());
  std::string error;
  if (PQstatus(db) != CONNECTION_OK) {
    error = PQerrorMessage(db);
  } else {
    PGresult* result = PQexec(db, sql.c_str());
    // Statements that return rows end with another status and would count as failed here.
    if (PQresultStatus(result) != PGRES_COMMAND_OK) error = PQresultErrorMessage(result);
    PQclear(result);
  }
  PQfinish(db);
  return error;
}

std::string NameOf(const std::string& url) { return url.substr(url.rfind('/') + 1); }

}  // namespace

std::string TestPostgres::NewDatabase(std::string& reason) {
  static std::atomic<int> made{0};
  Cluster& cluster = TheCluster();
  if (cluster.url.empty()) {
    reason = cluster.reason;
    return "";
  }
  // The process id keeps apart the names made by several test processes on one shared cluster.
  std::string name = "vorna_" + std::to_string(getpid()) + "_" + std::to_string(++made);
  if (std::string error = Maintain("CREATE DATABASE " + name); !error.empty()) {
    reason = "cannot make a PostgreSQL database: " + error;
    return "";
  }
  return cluster.url + "/" + name;
}

void TestPostgres::DropDatabase(const std::string& url) {
  // FORCE ends connections still open to the database, which would otherwise make the drop fail.
  Maintain("DROP DATABASE IF EXISTS " + NameOf(url) + " WITH (FORCE)");
}

}  // namespace server_test
