#pragma once
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace GV {

/// Writes every message of the platform log, while enabled, as one ASCII line to "log<yyyyMMddhhmmss>.txt" in
/// the application's data folder, named after the moment it was enabled. A line holds the local time, the frame
/// number, the physics world's step number, the frame and fixed step lengths, the message kind, the text and the
/// stack text. The file is replaced whole for each message, so a crash or an exit never leaves half a line.
class FileLogger : public engine::Behaviour {
    ENGINE_COMPONENT(FileLogger, engine::Behaviour)
public:
    /// The local date and time now, broken down; tests replace it.
    using LocalClock = std::function<std::tm()>;

    FileLogger();
    /// A copy for Instantiate is not subscribed until it is enabled.
    FileLogger(const FileLogger& source);

    /// The log file's full path.
    std::string logName() const;

    /// One line of the file, "\r\n" included.
    static std::string FormatLine(const std::tm& now, int frame, int step, float frameTime, float fixedStep,
                                  engine::LogType type, const std::string& condition, const std::string& stackTrace);
    /// The clock of the time stamps and file names; null restores the machine's local time.
    static void SetLocalClock(LocalClock clock);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Sink;

    std::tm dateValue{};
    std::shared_ptr<Sink> sink;
    int hook = 0;
};

}  // namespace GV
