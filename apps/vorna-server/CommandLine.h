#pragma once

#include <string>
#include <vector>

/// What `vorna-server` was asked to do: serve (no command words), or an owner command on its storage.
struct CommandLine {
  std::string data, content, appId, appSecret;
  /// "postgresql://USER@HOST:PORT/DB" to keep the data there; empty: SQLite in the data folder.
  std::string database;
  /// The public key that signs the game-services server codes platform logins carry; empty: none are accepted.
  std::string platformKeyFile;
  int port = 0;
  /// --help or -h: print the usage and stop.
  bool help = false;
  /// The words after the options, e.g. {"leaderboard", "add", CODE, TITLE}; empty to serve.
  std::vector<std::string> command;
  /// Empty when the arguments were understood.
  std::string error;
  /// Said on stderr before anything is done, e.g. that a secret was given where others can read it.
  std::vector<std::string> warnings;
};

/// Reads the options; the application credentials fall back to VORNA_APP_ID and VORNA_APP_SECRET, the database to
/// VORNA_DATABASE. An owner command on a PostgreSQL database needs no data folder. The secret is
/// best read from a file (--app-secret-file, its text less a final line break) or the environment: --app-secret
/// stays for tests, with a warning, since every user of the machine sees it in the process list.
CommandLine ParseCommandLine(int argc, char** argv);

inline constexpr const char* kUsage =
    "usage: vorna-server --data DIR [--database URL] [--port P] [--app-id ID] [--app-secret-file FILE]\n"
    "                    [--content DIR] [--platform-key-file FILE]\n"
    "       vorna-server STORAGE leaderboard add CODE TITLE\n"
    "       vorna-server STORAGE news add SUBJECT MESSAGE [URL]\n"
    "       vorna-server STORAGE group add NAME\n"
    "       vorna-server STORAGE group join NAME USERNAME\n"
    "       vorna-server STORAGE site-user add NAME PASSWORD\n"
    "STORAGE is --data DIR (SQLite in DIR) or --database postgresql://USER@HOST:PORT/DB, whose password comes from\n"
    "the PostgreSQL password file or PGPASSWORD. Several services on one PostgreSQL database share its data; give\n"
    "them the same service key (service-key.pem in their data folders).\n"
    "The app id and secret may also come from VORNA_APP_ID and VORNA_APP_SECRET, the database from VORNA_DATABASE;\n"
    "the options win.\n"
    "--app-secret SECRET also works, but shows the secret to every user of the machine.\n"
    "--platform-key-file names the PEM public key of the game services' server codes; without it platform\n"
    "logins are refused.\n";
