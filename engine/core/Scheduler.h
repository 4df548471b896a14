#pragma once
// Waiting routines and timed calls: the runtime's own bookkeeping.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Handle.h"

namespace engine {

class MonoBehaviour;

struct RoutineState {
    enum class Wait { None, Frame, Seconds, Realtime, EndOfFrame, Fixed, Until, While, Async, Routine };

    Coroutine::Handle frame;
    MonoBehaviour* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    Wait wait = Wait::None;
    double resumeAt = 0;
    int suspendFrame = 0;
    uint64_t suspendSerial = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> keepAlive;
    AsyncOperation* operation = nullptr;
    std::shared_ptr<RoutineState> awaited;
    std::weak_ptr<RoutineState> waiter;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

namespace detail {

class Scheduler {
public:
    static CoroutineHandle Start(MonoBehaviour* owner, Coroutine routine);
    static void Stop(const std::shared_ptr<RoutineState>& routine);
    static void StopAll(const MonoBehaviour* owner);
    /// Records what a suspending routine waits for.
    static void Suspend(Coroutine::Handle caller, RoutineState::Wait wait);

    enum class Pass { Update, Fixed, EndOfFrame };
    static void RunPass(Pass pass);

    static void AddTimedCall(MonoBehaviour* target, std::string method, double time, float repeatRate);
    static void CancelTimedCalls(const MonoBehaviour* target, const std::string* method);
    static bool HasTimedCall(const MonoBehaviour* target, const std::string* method);
    static void RunTimedCalls();

    static void Reset();
};

}  // namespace detail
}  // namespace engine
