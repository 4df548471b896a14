// vorna-server: the online service and content host, or an owner command on its data folder.
#include "CommandLine.h"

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

}  // namespace

int main(int argc, char** argv) {
  CommandLine line = ParseCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::cerr << "vorna-server: " << line.error << "\n" << kUsage;
    return 2;
  }
  if (line.command.empty()) return Serve(line);
  std::cerr << "vorna-server: unknown command " << line.command[0] << "\n" << kUsage;
  return 2;
}
