// vorna-server: the online service and content host, or an owner command on its data folder.
#include "CommandLine.h"

#include "server/Database.h"
#include "server/Leaderboards.h"
#include "server/NewsBoard.h"
#include "server/PrivateFiles.h"
#include "server/VornaService.h"

#include <csignal>
#include <cstdio>
#include <iostream>

namespace {

int Serve(const CommandLine& line) {
  // Blocked before the service starts its threads, so that only sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  server::ServiceSettings settings;
  settings.dataDir = line.data;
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
  std::cout << "vorna-server listening on " << service.url() << std::endl;
  int received = 0;
  sigwait(&stopSignals, &received);
  service.Stop();
  return 0;
}

/// Runs an owner command on the data folder, with no server started. Returns the exit code.
int RunCommand(const CommandLine& line) {
  const auto& words = line.command;
  bool leaderboardAdd = words.size() == 4 && words[0] == "leaderboard" && words[1] == "add";
  bool newsAdd = (words.size() == 4 || words.size() == 5) && words[0] == "news" && words[1] == "add";
  if (!leaderboardAdd && !newsAdd) {
    std::cerr << "vorna-server: unknown command\n" << kUsage;
    return 2;
  }
  std::filesystem::path dataDir = line.data;
  std::string error = server::MakePrivateDirectory(dataDir);
  auto db = error.empty() ? server::Database::Open(dataDir / "vorna.db", error) : nullptr;
  if (!db) {
    std::cerr << "vorna-server: " << error << "\n";
    return 1;
  }
  if (leaderboardAdd) {
    int64_t id = server::Leaderboards(*db).Add(words[2], words[3]);
    if (id == 0) {
      std::cerr << "vorna-server: a leaderboard with the code " << words[2] << " exists already\n";
      return 1;
    }
    std::cout << id << "\n";
    return 0;
  }
  std::cout << server::NewsBoard(*db).Add(words[2], words[3], words.size() == 5 ? words[4] : "") << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line = ParseCommandLine(argc, argv);
  if (line.help) {
    std::cout << kUsage;
    return 0;
  }
  if (!line.error.empty()) {
    std::cerr << "vorna-server: " << line.error << "\n" << kUsage;
    return 2;
  }
  for (const auto& warning : line.warnings) std::cerr << "vorna-server: warning: " << warning << "\n";
  return line.command.empty() ? Serve(line) : RunCommand(line);
}
