#pragma once
#include <string>

/// What `claw` was asked to do.
struct CommandLine {
    /// Claw plays to make.
    int plays = 5;
    bool playsGiven = false;
    /// Play in a desktop window instead of the autoplayer's headless run.
    bool window = false;
    /// The data folder (prefs, credentials, saved games, the embedded service); empty: the user's data folder.
    std::string data;
    /// Another online service to use instead of the embedded one; empty: start the embedded service.
    std::string service;
    /// The account signed in to game services on this device when none is yet.
    std::string player = "Player";
    bool help = false;
    /// Empty when the arguments were understood.
    std::string error;
};

CommandLine ParseCommandLine(int argc, char** argv);

inline constexpr const char* kUsage =
    "usage: claw [--window | --plays N] [--data DIR] [--service URL] [--player NAME]\n"
    "  --window        play in a window (arrows or WASD steer, Space drops, the mouse works the buttons, the\n"
    "                  joystick and the view); the run ends when the window is closed\n"
    "  --plays N       claw plays the autoplayer makes, headless (default 5)\n"
    "  --data DIR      the game's data folder (default: the user's data folder)\n"
    "  --service URL   use this online service instead of starting one in-process; its app id and secret come\n"
    "                  from VORNA_APP_ID and VORNA_APP_SECRET or the data folder's \"vorna-app\" file\n"
    "  --player NAME   the game-services account of this device, when it has none yet (default Player)\n";
