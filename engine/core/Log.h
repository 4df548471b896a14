#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Info, Warning, Error, Assert, Exception };

/// The platform log. Every message goes to every hook (message, stack text, kind) and, unless muted, to stderr.
class Log {
public:
    using Hook = std::function<void(const std::string& message, const std::string& stack, LogType type)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    /// Logs `message` as a failed assertion when `condition` is false; nothing otherwise.
    static void Assert(bool condition, std::string_view message);
    static void Exception(std::string_view message, std::string_view stack = {});
    static void Write(LogType type, std::string_view message, std::string_view stack = {});

    /// Adds a hook that receives every message; returns an id for RemoveHook.
    static int AddHook(Hook hook);
    static void RemoveHook(int id);

    /// Echo to stderr (on by default; tests and headless runs may mute it).
    static void SetEcho(bool on);
    static bool echo();
};

/// Collects log messages while alive; tests use it to assert on log lines.
class LogCapture {
public:
    struct Entry {
        std::string message;
        LogType type;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    /// True when some message contains `text`.
    bool Contains(std::string_view text) const;
    /// Number of messages that contain `text`.
    int Count(std::string_view text) const;
    /// Every message joined by newlines.
    std::string Text() const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    int hook_;
};

}  // namespace engine
