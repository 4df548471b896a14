#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tessel::DebugUtility {

/// The package's log lines. Each takes a composite format text ("{0}", "{1}", ...) and its arguments; with no
/// arguments the text is written unchanged.
class Debug {
public:
    static void Log(std::string_view format, const std::vector<std::string>& args = {});
    static void LogWarning(std::string_view format, const std::vector<std::string>& args = {});
    static void LogError(std::string_view format, const std::vector<std::string>& args = {});

    /// `format` with each "{n}" replaced by argument n; a placeholder without an argument stays as written.
    static std::string Format(std::string_view format, const std::vector<std::string>& args);
};

}  // namespace tessel::DebugUtility
