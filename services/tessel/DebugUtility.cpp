/*
 * Fills numbered placeholders in a message and passes the result to the engine log at one of three
 * levels.
 */
#include "services/tessel/DebugUtility.h"

#include "engine/core/Log.h"

namespace tessel::DebugUtility {

// Given "{0} of {5}" and the single argument "x", the first placeholder becomes "x". Index 5 is
// out of range, so its brace is copied and the rest follows as plain text, giving "x of {5}".
// Inserted arguments are not scanned again.
std::string Debug::Format(std::string_view format, const std::vector<std::string>& args) {
    // Without arguments nothing is parsed, so ready-made messages may contain braces.
    if (args.empty()) return std::string(format);
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        std::size_t close = format[i] == '{' ? format.find('}', i) : std::string_view::npos;
        if (close != std::string_view::npos) {
            std::string_view inside = format.substr(i + 1, close - i - 1);
            std::size_t n = 0, digits = 0;
            while (digits < inside.size() && inside[digits] >= '0' && inside[digits] <= '9')
                n = n * 10 + static_cast<std::size_t>(inside[digits++] - '0');
            if (digits > 0 && digits == inside.size() && n < args.size()) {
                out += args[n];
                i = close;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

void Debug::Log(std::string_view format, const std::vector<std::string>& args) {
    engine::Log::Info(Format(format, args));
}

void Debug::LogWarning(std::string_view format, const std::vector<std::string>& args) {
    engine::Log::Warning(Format(format, args));
}

void Debug::LogError(std::string_view format, const std::vector<std::string>& args) {
    engine::Log::Error(Format(format, args));
}

}  // namespace tessel::DebugUtility
