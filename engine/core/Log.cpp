/*
 * Sends each message to stderr and to the registered hooks. The public logging calls all end in
 * Write, which copies the hook list and the echo flag under the mutex and then works from the
 * copies. LogCapture is itself a hook that appends to its own list from construction to
 * destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct HookEntry {
    int id;
    Log::Hook hook;
};

struct LogState {
    std::mutex mutex;
    std::vector<HookEntry> hooks;
    // Ids only count up, so removing a hook twice cannot take out one added later.
    int nextId = 1;
    bool echo = true;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogType type) {
    switch (type) {
        case LogType::Info: return "";
        case LogType::Warning: return "Warning: ";
        case LogType::Error: return "Error: ";
        case LogType::Assert: return "Assertion failed: ";
        case LogType::Exception: return "Exception: ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view m) { Write(LogType::Info, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }
void Log::Assert(bool condition, std::string_view m) {
    if (!condition) Write(LogType::Assert, m);
}
void Log::Exception(std::string_view m, std::string_view stack) { Write(LogType::Exception, m, stack); }

void Log::Write(LogType type, std::string_view message, std::string_view stack) {
    // The copy also supplies the terminating null that fprintf needs and a string_view may lack.
    std::string text(message);
    std::string stackText(stack);
    std::vector<HookEntry> hooks;
    bool echo;
    {
        std::lock_guard lock(state().mutex);
        // Hooks must run after the lock is released: the mutex is not recursive, so a hook that
        // logs or changes the hook list would deadlock. A hook removed while the loop below runs
        // still gets the current message from the copied list.
        hooks = state().hooks;
        echo = state().echo;
    }
    if (echo) std::fprintf(stderr, "%s%s\n", prefix(type), text.c_str());
    for (auto& h : hooks) h.hook(text, stackText, type);
}

int Log::AddHook(Hook hook) {
    std::lock_guard lock(state().mutex);
    int id = state().nextId++;
    state().hooks.push_back({id, std::move(hook)});
    return id;
}

void Log::RemoveHook(int id) {
    std::lock_guard lock(state().mutex);
    auto& hooks = state().hooks;
    std::erase_if(hooks, [id](const HookEntry& h) { return h.id == id; });
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(state().mutex);
    state().echo = on;
}

bool Log::echo() {
    std::lock_guard lock(state().mutex);
    return state().echo;
}

// The hook holds `this`, so the object has to stay at one address until the destructor removes the
// hook.
LogCapture::LogCapture()
    : hook_(Log::AddHook([this](const std::string& m, const std::string&, LogType t) { entries_.push_back({m, t}); })) {}

LogCapture::~LogCapture() { Log::RemoveHook(hook_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts messages, not occurrences. An empty `text` matches every entry.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& e : entries_)
        if (e.message.find(text) != std::string::npos) ++n;
    return n;
}

std::string LogCapture::Text() const {
    std::string out;
    for (auto& e : entries_) {
        out += e.message;
        out += '\n';
    }
    return out;
}

}  // namespace engine
