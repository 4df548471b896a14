/*
 * Declares the state kept for each routine and the static interface that drives it. A RoutineState
 * links the coroutine frame to its owner and to what it waits for; Start creates it, Suspend fills
 * in the wait, and RunPass reads it to decide when to resume.
 */
#pragma once
// Waiting routines and timed calls: the runtime's own bookkeeping.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

struct RoutineState {
    enum class Wait { None, Frame, Seconds, Realtime, EndOfFrame, Fixed, Until, While, Async, Routine };

    Routine::Handle frame;
    Behaviour* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    Wait wait = Wait::None;
    // Game time for Seconds, real time for Realtime; other waits ignore it.
    double resumeAt = 0;
    int suspendFrame = 0;
    uint64_t suspendSerial = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> keepAlive;
    AsyncOperation* operation = nullptr;
    std::shared_ptr<RoutineState> awaited;
    // Weak, because the waiting routine already holds this one through `awaited` and two shared
    // pointers would form a cycle.
    std::weak_ptr<RoutineState> waiter;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

namespace detail {

class Scheduler {
public:
    static RoutineHandle Start(Behaviour* owner, Routine routine);
    static void Stop(const std::shared_ptr<RoutineState>& routine);
    static void StopAll(const Behaviour* owner);
    /// Records what a suspending routine waits for.
    static void Suspend(Routine::Handle caller, RoutineState::Wait wait);

    enum class Pass { Frame, Fixed, EndOfFrame };
    static void RunPass(Pass pass);

    // `time` is an absolute game time, not a delay.
    static void AddTimedCall(Behaviour* target, std::string method, double time, float repeatRate);
    static void CancelTimedCalls(const Behaviour* target, const std::string* method);
    static bool HasTimedCall(const Behaviour* target, const std::string* method);
    static void RunTimedCalls();

    static void Reset();
};

}  // namespace detail
}  // namespace engine
