/*
 * Runs the server as a real process and checks its command line: options, environment variables,
 * output, exit statuses and the owner commands. Each test has a temporary folder, and programs
 * started with the same --data folder or database see each other's changes, so an owner command
 * can be followed by a serving run that shows its effect. Program starts the process, PortOf takes
 * the port from its first line, and TestClient talks to it. Settings made with setenv belong to
 * the whole test process, so TearDown removes them.
 */
#include "Program.h"
#include "TestClient.h"
#include "TestPostgres.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace server_test {
namespace {

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array.
    char pattern[] = "/tmp/vorna-program-XXXXXX";
    root_ = mkdtemp(pattern);
  }
  void TearDown() override {
    // A value left behind would be inherited by the programs of later tests, such as the one that
    // must refuse to serve without credentials.
    unsetenv("VORNA_APP_ID");
    unsetenv("VORNA_APP_SECRET");
    std::filesystem::remove_all(root_);
  }
  // Only names the folder; nothing in the fixture creates it.
  std::string data() const { return (root_ / "data").string(); }

  std::filesystem::path root_;
};

/// The program on either storage: on PostgreSQL every run finds its database in VORNA_DATABASE.
class ProgramStorageTest : public ProgramTest, public ::testing::WithParamInterface<Storage> {
 protected:
  void SetUp() override {
    // Comes first so that root_ is set even when the test is skipped below: gtest still calls
    // TearDown then.
    ProgramTest::SetUp();
    if (GetParam() != Storage::kPostgres) return;
    std::string reason;
    database_ = TestPostgres::NewDatabase(reason);
    if (database_.empty()) GTEST_SKIP() << "PostgreSQL is not available: " << reason;
    setenv("VORNA_DATABASE", database_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VORNA_DATABASE");
    // Empty on SQLite and when no database could be made, so there is nothing to drop. The test's
    // programs are locals of its body and have ended by now.
    if (!database_.empty()) TestPostgres::DropDatabase(database_);
    ProgramTest::TearDown();
  }

  std::string database_;
};

TEST_F(ProgramTest, PrintsItsAddressFirstAndServesUntilTerminated) {
  // Port 0 lets the system pick a free port, so the real one has to be read from the printed line.
  Program program({"--data", data(), "--port", "0", "--app-id", "id-1", "--app-secret", "s-1"});
  int port = PortOf(program.ReadLine());
  ASSERT_GT(port, 0);
  TestClient client(port, "id-1", "s-1");
  EXPECT_TRUE(client.Handshake());
  program.Terminate();
  // Status 0 shows an orderly stop on SIGTERM; death by the signal itself would give -1.
  EXPECT_EQ(program.Wait(), 0);
}

TEST_F(ProgramTest, CredentialsComeFromTheEnvironmentAndOptionsWin) {
  setenv("VORNA_APP_ID", "env-id", 1);
  setenv("VORNA_APP_SECRET", "env-secret", 1);
  // The id is given both ways and the option must win. The secret is given only in the environment
  // and must be taken from there, so the pair that works is "flag-id" with "env-secret".
  Program program({"--data", data(), "--app-id", "flag-id"});
  int port = PortOf(program.ReadLine());
  ASSERT_GT(port, 0);
  EXPECT_TRUE(TestClient(port, "flag-id", "env-secret").Handshake());
  EXPECT_FALSE(TestClient(port, "env-id", "env-secret").Handshake());
}

TEST_F(ProgramTest, TheSecretComesFromAFileAndOnTheCommandLineOnlyWithAWarning) {
  std::filesystem::create_directories(root_);
  std::string file = (root_ / "app-secret").string();
  FILE* out = fopen(file.c_str(), "w");
  fputs("file-secret\n", out);
  fclose(out);
  {
    // Set to a different secret, so that a successful handshake proves the file was used.
    setenv("VORNA_APP_SECRET", "env-secret", 1);
    Program program({"--data", data(), "--app-id", "a", "--app-secret-file", file});
    int port = PortOf(program.ReadLine());
    ASSERT_GT(port, 0);
    EXPECT_TRUE(TestClient(port, "a", "file-secret").Handshake()) << "the file wins, less its line break";
    program.Terminate();
    EXPECT_EQ(program.Wait(), 0);
    // Read after the program has ended, so an empty result means that nothing was written to
    // stderr, not that a warning is still to come.
    EXPECT_EQ(program.ReadErrorLine(), "");
  }
  {
    Program program({"--data", data(), "--app-id", "a", "--app-secret", "s-1"});
    EXPECT_EQ(program.ReadErrorLine(),
              "vorna-server: warning: --app-secret shows the secret to every user of this machine (in the process "
              "list); use VORNA_APP_SECRET or --app-secret-file\n");
    EXPECT_GT(PortOf(program.ReadLine()), 0);
  }
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--app-secret", "s", "--app-secret-file", file}, "give the app secret once: --app-secret or --app-secret-file"},
      {{"--app-secret-file", (root_ / "missing").string()},
       "cannot read the app secret file " + (root_ / "missing").string()},
      {{"--app-secret-file", "/dev/null"}, "the app secret file /dev/null is empty"},
  };
  // VORNA_APP_SECRET is still set from above, so falling back on it would let the program serve.
  // Each of these command lines must end with status 2 instead.
  for (auto& c : cases) {
    // Puts the shared options in front of the case's own; the loop variable is a non-const
    // reference for this.
    c.args.insert(c.args.begin(), {"--data", data(), "--app-id", "a"});
    Program program(c.args);
    EXPECT_EQ(program.ReadErrorLine(), "vorna-server: " + c.error + "\n");
    EXPECT_EQ(program.Wait(), 2);
  }
}

TEST_F(ProgramTest, ServesTheContentFolderUnderContent) {
  std::filesystem::create_directories(root_ / "content" / "ab");
  FILE* file = fopen((root_ / "content" / "ab" / "list.csv").c_str(), "w");
  fputs("updatecache,1\n", file);
  fclose(file);
  Program program({"--data", data(), "--app-id", "a", "--app-secret", "s", "--content", (root_ / "content").string()});
  int port = PortOf(program.ReadLine());
  ASSERT_GT(port, 0);
  // A plain HTTP client, because content is served without handshake or login.
  httplib::Client http("127.0.0.1", port);
  auto res = http.Get("/content/ab/list.csv");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "updatecache,1\n");
  // The content and data folders are siblings under root_, so this path would lead to the database
  // if ".." were followed. Any status but 200 will do.
  auto missing = http.Get("/content/../data/vorna.db");
  ASSERT_TRUE(missing);
  EXPECT_NE(missing->status, 200);
}

TEST_P(ProgramStorageTest, OwnerCommandsAddLeaderboardsAndNewsThatTheServiceThenServes) {
  {
    Program add({"--data", data(), "leaderboard", "add", "score", "Best score"});
    // The command prints the id of what it added. ReadAll runs until the program closes its
    // stdout, so Wait comes after it.
    EXPECT_EQ(add.ReadAll(), "1\n");
    EXPECT_EQ(add.Wait(), 0);
  }
  {
    // The name "score" is taken, so the command prints nothing on stdout and ends with status 1.
    // The first title must survive, which the "Best score" check below shows.
    Program again({"--data", data(), "leaderboard", "add", "score", "Other"});
    EXPECT_EQ(again.ReadAll(), "");
    EXPECT_EQ(again.Wait(), 1);
  }
  {
    Program news({"--data", data(), "news", "add", "Welcome", "New prizes", "https://example.org/news"});
    EXPECT_EQ(news.ReadAll(), "1\n");
    EXPECT_EQ(news.Wait(), 0);
  }
  {
    // There is no such command: status 2 is for a command line that is not understood, 1 for a
    // command that could not be carried out.
    Program wrong({"--data", data(), "news", "remove", "1"});
    EXPECT_EQ(wrong.Wait(), 2);
  }
  Program program({"--data", data(), "--app-id", "a", "--app-secret", "s"});
  int port = PortOf(program.ReadLine());
  ASSERT_GT(port, 0);
  TestClient client(port, "a", "s");
  ASSERT_TRUE(client.Handshake());
  Json board = TestClient::Message(client.Call("leaderboards.php", "load", {{"IdLeaderboard", "score"}}));
  EXPECT_EQ(board["Title"], "Best score");
  Json news = client.Call("news.php", "list", {{"Limit", "10"}, {"Page", "1"}});
  EXPECT_EQ(news["results"][0]["Subject"], "Welcome");
  EXPECT_EQ(news["results"][0]["Url"], "https://example.org/news");
}

TEST_P(ProgramStorageTest, OwnerCommandsMakeGroupsWhoseMembersMailEachOther) {
  // Runs one owner command and returns what it printed with its exit status. ReadAll has a
  // statement of its own because the order in which the arguments of make_pair are evaluated is
  // not fixed, and the output should be read before the wait.
  auto run = [&](std::vector<std::string> words) {
    words.insert(words.begin(), {"--data", data()});
    Program command(words);
    std::string out = command.ReadAll();
    return std::make_pair(out, command.Wait());
  };
  EXPECT_EQ(run({"group", "add", "club"}), std::make_pair(std::string("1\n"), 0));
  EXPECT_EQ(run({"group", "add", "CLUB"}), std::make_pair(std::string(), 1)) << "names are one in any case";
  {
    // Accounts are made through the service, so it runs once just for that. The end of the block
    // stops it before the next owner command.
    Program program({"--data", data(), "--app-id", "a", "--app-secret", "s"});
    int port = PortOf(program.ReadLine());
    ASSERT_GT(port, 0);
    TestClient client(port, "a", "s");
    ASSERT_TRUE(client.Handshake());
    ASSERT_EQ(client.Create("ann", "ann-pw")["success"], true);
    ASSERT_EQ(client.Create("bob", "bob-pw")["success"], true);
  }
  EXPECT_EQ(run({"group", "join", "club", "ann"}), std::make_pair(std::string("1\n"), 0));
  EXPECT_EQ(run({"group", "join", "club", "bob"}), std::make_pair(std::string("1\n"), 0));
  EXPECT_EQ(run({"group", "join", "club", "bob"}), std::make_pair(std::string("1\n"), 0)) << "joining again";
  // An unknown group and an unknown account are both refused with status 1, while joining a second
  // time counts as success.
  EXPECT_EQ(run({"group", "join", "nope", "ann"}), std::make_pair(std::string(), 1));
  EXPECT_EQ(run({"group", "join", "club", "nobody"}), std::make_pair(std::string(), 1));

  Program program({"--data", data(), "--app-id", "a", "--app-secret", "s"});
  int port = PortOf(program.ReadLine());
  ASSERT_GT(port, 0);
  // Each client shakes hands and logs in for itself, so the two accounts are in use side by side.
  TestClient ann(port, "a", "s"), bob(port, "a", "s");
  ASSERT_TRUE(ann.Handshake() && bob.Handshake());
  ASSERT_EQ(ann.Login("ann", "ann-pw")["success"], true);
  ASSERT_EQ(bob.Login("bob", "bob-pw")["success"], true);
  // Group 1 is the id that "group add" printed above.
  EXPECT_EQ(ann.Call("mail.php", "send", {{"IdGroup", "1"}, {"Subject", "hi club"}, {"Message", "m"}})["success"],
            true);
  Json inbox = bob.Call("mail.php", "list", {{"Type", "0"}, {"Limit", "10"}, {"Page", "1"}});
  ASSERT_EQ(inbox["total"], 1);
  EXPECT_EQ(inbox["results"][0]["ToGroup"]["Name"], "club");
}

TEST_P(ProgramStorageTest, OwnerCommandAddsSiteUsersWhoThenLogIn) {
  {
    Program add({"--data", data(), "site-user", "add", "wp-ann", "typed pw"});
    EXPECT_EQ(add.ReadAll(), "1\n");
    EXPECT_EQ(add.Wait(), 0);
    // Differs from the first name only in case and must still count as taken.
    Program again({"--data", data(), "site-user", "add", "WP-ANN", "other"});
    EXPECT_EQ(again.ReadAll(), "");
    EXPECT_EQ(again.Wait(), 1);
  }
  Program program({"--data", data(), "--app-id", "a", "--app-secret", "s"});
  int port = PortOf(program.ReadLine());
  ASSERT_GT(port, 0);
  TestClient client(port, "a", "s");
  ASSERT_TRUE(client.Handshake());
  // This login is addressed by its path and takes no action, so the field is erased before the
  // body is sent. ordered_json keeps the remaining fields in the order they were added.
  nlohmann::ordered_json login = client.Data("", {{"Username", "wp-ann"}, {"Password", "typed pw"}});
  login.erase("action");
  Json reply = client.Send("extra/login_wordpress.php", login.dump());
  ASSERT_EQ(reply["success"], true) << client.raw();
  EXPECT_EQ(TestClient::Message(reply)["Platforms"][0]["PlatformId"], "1");
}

TEST_F(ProgramTest, RefusesToServeWithoutCredentials) {
  Program program({"--data", data()});
  // No output at all means that no address line was printed, so the program never got as far as
  // serving.
  EXPECT_EQ(program.ReadAll(), "");
  EXPECT_EQ(program.Wait(), 1);
}

TEST_F(ProgramTest, RefusesToServeWithAPlatformKeyFileItCannotRead) {
  std::string missing = (root_ / "missing.pem").string();
  Program program({"--data", data(), "--app-id", "a", "--app-secret", "s", "--platform-key-file", missing});
  program.ReadErrorLine();  // the warning about --app-secret
  EXPECT_EQ(program.ReadErrorLine(), "vorna-server: cannot read the platform key file " + missing + "\n");
  EXPECT_EQ(program.Wait(), 1);
}

using PostgresProgramTest = ProgramStorageTest;

TEST_P(PostgresProgramTest, OwnerCommandsNeedNoDataFolderAndNoPasswordInTheAddress) {
  // With the variable gone, the address can only come from the --database option.
  unsetenv("VORNA_DATABASE");
  {
    Program add({"--database", database_, "news", "add", "Welcome", "New prizes"});
    EXPECT_EQ(add.ReadAll(), "1\n");
    EXPECT_EQ(add.Wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(data()));
  }
  // Keeps what follows the "@" in the test's own address and puts a user with a password before
  // it. The command must refuse that form and name PGPASSWORD in its error.
  std::string withPassword = "postgresql://vorna:secret@" + database_.substr(database_.find('@') + 1);
  Program refused({"--database", withPassword, "news", "add", "Other", "m"});
  EXPECT_EQ(refused.ReadAll(), "");
  EXPECT_NE(refused.ReadErrorLine().find("PGPASSWORD"), std::string::npos);
  EXPECT_EQ(refused.Wait(), 1);

  Program program({"--data", data(), "--database", database_, "--app-id", "a", "--app-secret", "s"});
  int port = PortOf(program.ReadLine());
  ASSERT_GT(port, 0);
  TestClient client(port, "a", "s");
  ASSERT_TRUE(client.Handshake());
  Json news = client.Call("news.php", "list", {{"Limit", "10"}, {"Page", "1"}});
  // A total of 1 shows that the refused command added nothing.
  EXPECT_EQ(news["total"], 1);
  EXPECT_EQ(news["results"][0]["Subject"], "Welcome");
}

}  // namespace
INSTANTIATE_TEST_SUITE_P(Storage, ProgramStorageTest, BothStorages(), StorageName);
// The alias gives the same fixture a second suite name, so that its tests can run on PostgreSQL
// alone.
INSTANTIATE_TEST_SUITE_P(Storage, PostgresProgramTest, ::testing::Values(Storage::kPostgres), StorageName);

}  // namespace server_test
