#pragma once

#include <string>
#include <vector>

/// What `vorna-server` was asked to do: serve (no command words), or an owner command on the data folder.
struct CommandLine {
  std::string data, content, appId, appSecret;
  int port = 0;
  /// --help or -h: print the usage and stop.
  bool help = false;
  /// The words after the options, e.g. {"leaderboard", "add", CODE, TITLE}; empty to serve.
  std::vector<std::string> command;
  /// Empty when the arguments were understood.
  std::string error;
};

/// Reads the options; the application credentials fall back to VORNA_APP_ID and VORNA_APP_SECRET.
CommandLine ParseCommandLine(int argc, char** argv);

inline constexpr const char* kUsage =
    "usage: vorna-server --data DIR [--port P] [--app-id ID] [--app-secret SECRET] [--content DIR]\n"
    "       vorna-server --data DIR leaderboard add CODE TITLE\n"
    "       vorna-server --data DIR news add SUBJECT MESSAGE [URL]\n"
    "The app id and secret may also come from VORNA_APP_ID and VORNA_APP_SECRET; the options win.\n";
