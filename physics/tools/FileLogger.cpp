#include "physics/tools/FileLogger.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Time.h"
#include "physics/dynamics/GVEngine.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(FileLogger);

namespace {

std::tm MachineLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

FileLogger::LocalClock& Clock() {
    static FileLogger::LocalClock clock = MachineLocalTime;
    return clock;
}

// Hours of the 12-hour clock, 01 to 12, with no AM/PM mark.
int Hour12(const std::tm& t) {
    const int h = t.tm_hour % 12;
    return h == 0 ? 12 : h;
}

// At least six digits, zero-padded; the sign goes before the padding.
std::string D6(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, value < 0 ? "-%06lld" : "%06lld", std::llabs(static_cast<long long>(value)));
    return buf;
}

// Five significant digits without trailing zeros; scientific only for very small or large values.
std::string G5(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5G", static_cast<double>(value));
    return buf;
}

const char* TypeName(engine::LogType type) {
    switch (type) {
        case engine::LogType::Info: return "Log";
        case engine::LogType::Warning: return "Warning";
        case engine::LogType::Error: return "Error";
        case engine::LogType::Assert: return "Assert";
        case engine::LogType::Exception: return "Exception";
    }
    return "Log";
}

// Every code point outside ASCII, and every byte that is not valid UTF-8, becomes one question mark.
std::string ToAscii(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        size_t length = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        size_t n = 1;
        while (n < length && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        out += '?';
        i += n;
    }
    return out;
}

}  // namespace

/// Shared with the log hook, which may outlive the component by the length of one call.
struct FileLogger::Sink {
    std::mutex mutex;
    std::string path;
    bool failureReported = false;

    void Write(const std::string& condition, const std::string& stackTrace, engine::LogType type);
};

void FileLogger::Sink::Write(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
    // A warning about the file itself comes back through the log: it is not written again.
    static thread_local bool inside = false;
    if (inside) return;
    inside = true;
    const GVEngine* world = GVEngine::Instance();
    const std::string line =
        FormatLine(Clock()(), engine::Time::frameCount(), world ? world->EngineTime() : 0, engine::Time::deltaTime(),
                   engine::Time::fixedDeltaTime(), type, condition, stackTrace);
    std::string error;
    bool written = false;
    {
        std::lock_guard lock(mutex);
        // A file that exists but cannot be read is left alone rather than replaced by this one line.
        std::error_code ec;
        std::optional<std::string> contents =
            std::filesystem::exists(path, ec) ? engine::AtomicFile::Read(path) : std::optional<std::string>("");
        if (!contents) {
            error = "the existing file cannot be read";
        } else {
            *contents += line;
            written = engine::AtomicFile::CreateDirectories(std::filesystem::path(path).parent_path().string()) &&
                      engine::AtomicFile::Write(path, *contents, 0644, &error);
        }
    }
    if (!written && !failureReported) {
        failureReported = true;
        engine::Log::Warning("FileLogger: cannot write " + path + ": " + error);
    }
    inside = false;
}

FileLogger::FileLogger() : dateValue(Clock()()) {}

FileLogger::FileLogger(const FileLogger& source) : engine::Behaviour(source), dateValue(source.dateValue) {}

std::string FileLogger::logName() const {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", dateValue.tm_year + 1900, dateValue.tm_mon + 1,
                  dateValue.tm_mday, Hour12(dateValue), dateValue.tm_min, dateValue.tm_sec);
    return engine::Application::persistentDataPath() + "/log" + stamp + ".txt";
}

std::string FileLogger::FormatLine(const std::tm& now, int frame, int step, float frameTime, float fixedStep,
                                   engine::LogType type, const std::string& condition,
                                   const std::string& stackTrace) {
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", Hour12(now), now.tm_min, now.tm_sec);
    return ToAscii(std::string(clock) + " " + D6(frame) + " " + D6(step) + " " + G5(frameTime) + " " +
                   G5(fixedStep) + " " + TypeName(type) + ": " + condition + "; " + stackTrace + "\r\n");
}

void FileLogger::SetLocalClock(LocalClock clock) { Clock() = clock ? std::move(clock) : MachineLocalTime; }

void FileLogger::OnEnable() {
    dateValue = Clock()();
    sink = std::make_shared<Sink>();
    sink->path = logName();
    hook = engine::Log::AddHook([sink = sink](const std::string& condition, const std::string& stackTrace,
                                              engine::LogType type) { sink->Write(condition, stackTrace, type); });
}

void FileLogger::OnDisable() {
    engine::Log::RemoveHook(hook);
    hook = 0;
    sink.reset();
}

}  // namespace GV
