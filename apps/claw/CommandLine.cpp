/*
 * Reads the arguments in one pass from left to right, so a repeated option keeps its last value.
 * The first bad argument sets the error text and ends the pass, which leaves later arguments
 * unread.
 */
#include "CommandLine.h"

#include <charconv>
#include <string_view>

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            continue;
        }
        if (arg == "--window") {
            line.window = true;
            continue;
        }
        bool takesValue = arg == "--plays" || arg == "--data" || arg == "--service" || arg == "--player";
        if (!takesValue) {
            line.error = "unknown argument " + std::string(arg);
            return line;
        }
        if (i + 1 >= argc) {
            line.error = std::string(arg) + " needs a value";
            return line;
        }
        std::string_view value = argv[++i];
        if (arg == "--plays") {
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), line.plays);
            // The end must be checked too, since from_chars reads 5 from "5x" without an error.
            if (ec != std::errc() || end != value.data() + value.size() || line.plays < 0 || line.plays > 10000) {
                line.error = "--plays needs a whole number from 0 to 10000";
                return line;
            }
        } else if (arg == "--data") {
            line.data = value;
        } else if (arg == "--service") {
            if (!value.starts_with("http://") && !value.starts_with("https://")) {
                line.error = "--service needs an http or https address";
                return line;
            }
            line.service = value;
            if (!line.service.ends_with('/')) line.service += '/';
        } else {
            line.player = value;
        }
        line.playsGiven = line.playsGiven || arg == "--plays";
    }
    // Tested after the loop so the order of the two options does not matter. It needs playsGiven
    // because plays is 5 even when nobody asked.
    if (line.window && line.playsGiven) line.error = "--plays is for the autoplayer; in a window the player plays";
    return line;
}
