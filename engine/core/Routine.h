#pragma once
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Behaviour;
struct RoutineState;

/// The return type of a waiting routine: `Routine Blink() { co_await WaitSeconds{0.5f}; ... }`.
/// It does nothing until handed to Behaviour::StartRoutine, which runs it up to its first wait.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state;  ///< set when started
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Hands the frame over to the scheduler.
    Handle release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

    // Waiting on a sub-routine: started on the same behaviour, the caller resumes when it ends.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle caller);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

/// A started routine: stop it with Behaviour::StopRoutine, or wait on it from another routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    /// True while the routine has neither finished nor been stopped.
    bool running() const;
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    bool await_ready() const noexcept { return !running(); }
    bool await_suspend(Routine::Handle caller);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

/// Waits `seconds` of scaled time (at least until the next frame).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of the real-time clock (at least until the next frame).
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}
};

/// Waits until the update pass of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}
};

/// Waits until the end of the current frame (after rendering and the GUI pass).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}
};

/// Waits until just after the next built-in physics step.
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}
};

/// Waits until `predicate` is true, tested in each update pass from the next one on. A predicate that captures
/// values with destructors (strings, shared pointers) is awaited as a named variable (`Until done{...};
/// co_await done;`): the compiler destroys a temporary awaited in a routine twice.
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}
};

/// Waits while `predicate` is true.
struct While {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}
};

/// Waiting on an async operation: the routine resumes in the first update pass after it is done.
struct AsyncWait {
    std::shared_ptr<AsyncOperation> keepAlive;
    AsyncOperation* operation;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}
};

inline AsyncWait operator co_await(AsyncOperation& op) { return AsyncWait{nullptr, &op}; }
template <class T>
    requires std::is_base_of_v<AsyncOperation, T>
AsyncWait operator co_await(const std::shared_ptr<T>& op) {
    return AsyncWait{op, op.get()};
}

}  // namespace engine
