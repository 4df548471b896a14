#include "CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  if (const char* id = std::getenv("VORNA_APP_ID")) line.appId = id;
  if (const char* secret = std::getenv("VORNA_APP_SECRET")) line.appSecret = secret;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      line.help = true;
      return line;
    }
    bool isOption = arg.rfind("--", 0) == 0;
    if (!isOption) {
      line.command.push_back(arg);
      continue;
    }
    if (i + 1 >= argc) {
      line.error = "missing value for " + arg;
      return line;
    }
    std::string value = argv[++i];
    if (arg == "--data") line.data = value;
    else if (arg == "--content") line.content = value;
    else if (arg == "--app-id") line.appId = value;
    else if (arg == "--app-secret") line.appSecret = value;
    else if (arg == "--port") {
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), line.port);
      if (ec != std::errc() || end != value.data() + value.size() || line.port < 0 || line.port > 65535)
        line.error = "invalid port " + value;
    } else {
      line.error = "unknown option " + arg;
    }
    if (!line.error.empty()) return line;
  }
  if (line.data.empty()) line.error = "missing --data";
  return line;
}
