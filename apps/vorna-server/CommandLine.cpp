/*
 * Turns the arguments and the environment into a CommandLine. Environment values are set first,
 * options then overwrite them, and checks that involve several options wait until the loop is
 * over. The secret file is opened last, once the other arguments have passed. Failures come back
 * in the error field for main to print.
 */
#include "CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

/// The file's text less its final line break; false when it cannot be read.
bool ReadSecretFile(const std::string& path, std::string& secret) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  // An empty file sets failbit on text, not on in, so it still counts as read and the caller can
  // report it as empty.
  text << in.rdbuf();
  secret = text.str();
  while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
  return !in.bad();
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  if (const char* id = std::getenv("VORNA_APP_ID")) line.appId = id;
  if (const char* secret = std::getenv("VORNA_APP_SECRET")) line.appSecret = secret;
  if (const char* database = std::getenv("VORNA_DATABASE")) line.database = database;
  std::string secretFile;
  bool secretOnCommandLine = false;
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
    // Each option other than help takes one value, used as it stands: in --data --help the folder
    // is named --help.
    if (i + 1 >= argc) {
      line.error = "missing value for " + arg;
      return line;
    }
    std::string value = argv[++i];
    if (arg == "--data") line.data = value;
    else if (arg == "--database") line.database = value;
    else if (arg == "--content") line.content = value;
    else if (arg == "--app-id") line.appId = value;
    else if (arg == "--app-secret") {
      line.appSecret = value;
      secretOnCommandLine = true;
    } else if (arg == "--app-secret-file") secretFile = value;
    else if (arg == "--platform-key-file") line.platformKeyFile = value;
    else if (arg == "--port") {
      // from_chars stops at the first character that is no digit, so 80x fails the end test; 70000
      // parses but fails the range test.
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), line.port);
      if (ec != std::errc() || end != value.data() + value.size() || line.port < 0 || line.port > 65535)
        line.error = "invalid port " + value;
    } else {
      line.error = "unknown option " + arg;
    }
    if (!line.error.empty()) return line;
  }
  // Serving needs a data folder even with a database; only command words together with a database
  // do without one.
  if (line.data.empty() && (line.command.empty() || line.database.empty())) line.error = "missing --data";
  if (secretOnCommandLine && !secretFile.empty())
    line.error = "give the app secret once: --app-secret or --app-secret-file";
  if (!line.error.empty()) return line;
  if (!secretFile.empty()) {
    if (!ReadSecretFile(secretFile, line.appSecret)) line.error = "cannot read the app secret file " + secretFile;
    else if (line.appSecret.empty()) line.error = "the app secret file " + secretFile + " is empty";
  }
  if (secretOnCommandLine)
    line.warnings.push_back("--app-secret shows the secret to every user of this machine (in the process list); "
                            "use VORNA_APP_SECRET or --app-secret-file");
  return line;
}
