/*
 * Collects log messages through a hook that exists between OnEnable and OnDisable, and shows them
 * as one text. HandleLog is the single place where the queue changes; it runs on the thread that
 * enabled the component, directly or by way of the dispatcher, so the queue needs no lock.
 */
#include "game/MeboLog.h"

#include "engine/core/Dispatcher.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(MeboLog);

namespace {

// Entries beyond this push out the oldest one (an exception's stack trace rides along without doing so).
constexpr size_t kKeptEntries = 50;

const char* KindName(LogType type) {
    switch (type) {
        case LogType::Info: return "Info";
        case LogType::Warning: return "Warning";
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Exception: return "Exception";
    }
    return "Info";
}

}  // namespace

void MeboLog::OnEnable() {
    mainThread_ = std::this_thread::get_id();
    // A queued message can run after this component is gone, so the lambdas hold a handle and test
    // it before use.
    Handle<MeboLog> self(this);
    std::thread::id mainThread = mainThread_;
    hook_ = Log::AddHook([self, mainThread](const std::string& message, const std::string& stack, LogType type) {
        // Messages logged on other threads are shown from the main thread, where the console lives.
        if (std::this_thread::get_id() == mainThread) {
            if (self) self->HandleLog(message, stack, type);
            return;
        }
        MainThreadDispatcher::Enqueue([self, message, stack, type] {
            if (self) self->HandleLog(message, stack, type);
        });
    });
}

void MeboLog::OnDisable() {
    Log::RemoveHook(hook_);
    hook_ = 0;
}

void MeboLog::OnFirstFrame() { Log::Info("含有log输出"); }

void MeboLog::HandleLog(const std::string& logString, const std::string& stackTrace, LogType type) {
    // The check comes before the push, so plain messages settle at 51 entries: from then on one
    // leaves as one joins.
    if (myLogQueue.size() > kKeptEntries) myLogQueue.pop_front();
    myLogQueue.push_back("\n [" + std::string(KindName(type)) + "] : " + logString);
    if (type == LogType::Exception) myLogQueue.push_back("\n" + stackTrace);
    myLog.clear();
    for (const std::string& entry : myLogQueue) myLog += entry;
    allnum = static_cast<int>(myLogQueue.size());
    if (logtext) logtext->text = myLog;
}
