#pragma once
#include <deque>
#include <string>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

/// An on-screen console of the most recent log messages (about fifty), collected while it is enabled.
class MeboLog : public engine::Behaviour {
    ENGINE_COMPONENT(MeboLog, engine::Behaviour)
public:
    MeboLog() = default;
    MeboLog(const MeboLog&) = default;

    /// The console text, oldest entry first.
    std::string myLog;
    std::deque<std::string> myLogQueue;
    /// May be absent; the queue is kept either way.
    engine::Handle<engine::Text> logtext;
    /// The number of entries when the console text was last built.
    int allnum = 0;

    /// The log hook: adds the message (and, for an exception, its stack trace) and rebuilds the console text.
    void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type);

    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    int hook_ = 0;
    std::thread::id mainThread_;
};
