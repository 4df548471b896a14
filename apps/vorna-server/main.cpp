// vorna-server: the online service and content host, or an owner command on its storage.
#include "CommandLine.h"

#include "server/Accounts.h"
#include "server/Database.h"
#include "server/Groups.h"
#include "server/Leaderboards.h"
#include "server/NewsBoard.h"
#include "server/PasswordHash.h"
#include "server/PrivateFiles.h"
#include "server/SiteUsers.h"
#include "server/Validation.h"
#include "server/VornaService.h"

#include <csignal>
#include <cstdio>
#include <iostream>

namespace {

// Runs the service until SIGINT or SIGTERM arrives, then stops it and returns 0; a failed start
// returns 1.
int Serve(const CommandLine& line) {
  // Blocked before the service starts its threads, so that only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // New threads inherit this mask. Left unblocked, either signal would by default end the process,
  // and service.Stop() would not run.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  server::ServiceSettings settings;
  settings.dataDir = line.data;
  settings.database = line.database;
  settings.contentDir = line.content;
  settings.appId = line.appId;
  settings.appSecret = line.appSecret;
  settings.platformKeyFile = line.platformKeyFile;
  settings.port = line.port;
  server::VornaService service(settings);
  if (service.Start() == 0) {
    std::cerr << "vorna-server: " << service.error() << "\n";
    return 1;
  }
  // std::endl flushes, so a process reading this through a pipe sees the address before sigwait
  // blocks.
  std::cout << "vorna-server listening on " << service.url() << std::endl;
  int received = 0;
  sigwait(&stopSignals, &received);
  service.Stop();
  return 0;
}

int CommandError(const std::string& message) {
  std::cerr << "vorna-server: " << message << "\n";
  return 1;
}

// As in the other handlers, words[0] and words[1] are the noun and the verb, so the arguments
// begin at index 2. RunCommand has checked the count before the call. An id of 0 from Add means
// the code is taken.
int LeaderboardAdd(server::Database& db, const std::vector<std::string>& words) {
  int64_t id = server::Leaderboards(db).Add(words[2], words[3]);
  if (id == 0) return CommandError("a leaderboard with the code " + words[2] + " exists already");
  std::cout << id << "\n";
  return 0;
}

// The URL is optional: kCommands admits four or five words, and with four an empty string takes
// its place.
int NewsAdd(server::Database& db, const std::vector<std::string>& words) {
  std::cout << server::NewsBoard(db).Add(words[2], words[3], words.size() == 5 ? words[4] : "") << "\n";
  return 0;
}

int GroupAdd(server::Database& db, const std::vector<std::string>& words) {
  // CheckUsername returns a complaint, empty when the name is acceptable, so group names obey the
  // same rules as usernames.
  if (!server::CheckUsername(words[2]).empty()) return CommandError("invalid group name " + words[2]);
  int64_t id = server::Groups(db).Add(words[2]);
  if (id == 0) return CommandError("a group named " + words[2] + " exists already");
  std::cout << id << "\n";
  return 0;
}

// Both names are looked up before Join, so an unknown group or account ends the command with no
// membership changed. The id printed is the group's, not the account's.
int GroupJoin(server::Database& db, const std::vector<std::string>& words) {
  server::Groups groups(db);
  auto group = groups.ByName(words[2]);
  if (!group) return CommandError("no group named " + words[2]);
  auto account = server::Accounts(db).ByName(words[3]);
  if (!account) return CommandError("no account named " + words[3]);
  groups.Join(group->id, account->id);
  std::cout << group->id << "\n";
  return 0;
}

int SiteUserAdd(server::Database& db, const std::vector<std::string>& words) {
  if (!server::CheckUsername(words[2]).empty()) return CommandError("invalid site user name " + words[2]);
  if (words[3].empty()) return CommandError("the password is empty");
  // The iteration count is the default of ServiceSettings. Serve sets no count of its own, so both
  // work from the same default.
  std::string hash = server::HashPassword(words[3], server::ServiceSettings{}.passwordIterations);
  int64_t id = server::SiteUsers(db).Add(words[2], hash);
  if (id == 0) return CommandError("a site user named " + words[2] + " exists already");
  std::cout << id << "\n";
  return 0;
}

/// Runs an owner command on the storage, with no server started. Returns the exit code.
int RunCommand(const CommandLine& line) {
  using Command = int (*)(server::Database&, const std::vector<std::string>&);
  struct Known {
    const char* noun;
    const char* verb;
    size_t minWords, maxWords;
    Command run;
  };
  // The word counts include noun and verb: news add SUBJECT MESSAGE is 4 words, a URL makes 5. The
  // handlers index words relying on these bounds, so a row and its handler must change together.
  static const Known kCommands[] = {
      {"leaderboard", "add", 4, 4, LeaderboardAdd},
      {"news", "add", 4, 5, NewsAdd},
      {"group", "add", 3, 3, GroupAdd},
      {"group", "join", 4, 4, GroupJoin},
      {"site-user", "add", 4, 4, SiteUserAdd},
  };
  const auto& words = line.command;
  const Known* command = nullptr;
  // The size test stands first so that words[0] and words[1] are read only when they exist. A
  // known command with the wrong number of words also ends as unknown, with the usage and exit
  // code 2.
  for (const Known& known : kCommands)
    if (words.size() >= known.minWords && words.size() <= known.maxWords && words[0] == known.noun &&
        words[1] == known.verb)
      command = &known;
  if (!command) {
    std::cerr << "vorna-server: unknown command\n" << kUsage;
    return 2;
  }
  std::string error;
  std::unique_ptr<server::Database> db;
  // A database URL takes precedence: the data folder is then neither created nor opened here.
  if (!line.database.empty()) {
    db = server::Database::OpenPostgres(line.database, error);
  } else {
    std::filesystem::path dataDir = line.data;
    error = server::MakePrivateDirectory(dataDir);
    // A folder error leaves db null, so the single check below reports it as well as a failed
    // open.
    if (error.empty()) db = server::Database::Open(dataDir / "vorna.db", error);
  }
  if (!db) return CommandError(error);
  return command->run(*db, words);
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line = ParseCommandLine(argc, argv);
  if (line.help) {
    std::cout << kUsage;
    return 0;
  }
  // Exit code 2 means the arguments were not understood, 1 that the work itself failed.
  if (!line.error.empty()) {
    std::cerr << "vorna-server: " << line.error << "\n" << kUsage;
    return 2;
  }
  for (const auto& warning : line.warnings) std::cerr << "vorna-server: warning: " << warning << "\n";
  return line.command.empty() ? Serve(line) : RunCommand(line);
}
