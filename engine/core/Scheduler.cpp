/*
 * Runs coroutine routines and timed method calls on behalf of Behaviours. Start runs a routine up
 * to its first wait; the awaiters at the end of the file record what it waits for through Suspend,
 * and RunPass resumes it when Due says so. A finished or stopped routine loses its frame and wakes
 * the routine awaiting it. Entries are marked first and erased at the end of a pass, so code that
 * runs inside a pass can stop routines or cancel calls without disturbing the loop. All of this
 * shares one static SchedulerState, with no locking.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/RuntimeState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine::detail {
namespace {

struct TimedCall {
    Behaviour* target;
    // Tells whether `target` still exists; it must be checked before the plain pointer is used.
    std::shared_ptr<LifeToken> life;
    std::string method;
    double time;
    float repeatRate;  ///< <= 0: once
    uint64_t order;
    bool cancelled = false;
};

struct SchedulerState {
    std::vector<std::shared_ptr<RoutineState>> routines;
    uint64_t serial = 1;
    std::vector<TimedCall> calls;
    uint64_t nextOrder = 0;
};

SchedulerState& st() {
    static SchedulerState s;
    return s;
}

// The handle is cleared before the frame is destroyed, because destructors of the routine's locals
// may call back into the scheduler and must not destroy it twice. The caller needs its own shared
// pointer to the state, as destroying the frame releases the one in the promise.
void DestroyFrame(RoutineState& r) {
    if (r.frame) {
        auto f = r.frame;
        r.frame = {};
        f.destroy();
    }
    r.keepAlive.reset();
    r.predicate = nullptr;
    r.awaited.reset();
}

void Resume(const std::shared_ptr<RoutineState>& r);

// Continues the awaiting routine at once, inside the current call, rather than in a later pass.
// The wait kind is checked because that routine may have moved on since.
void WakeWaiter(RoutineState& r) {
    if (auto w = r.waiter.lock()) {
        r.waiter.reset();
        if (w->wait == RoutineState::Wait::Routine && !w->stopped && !w->running) Resume(w);
    }
}

void Resume(const std::shared_ptr<RoutineState>& r) {
    if (r->stopped || r->finished || !r->frame || r->running) return;
    if (!r->ownerLife || !r->ownerLife->alive) {
        Scheduler::Stop(r);
        return;
    }
    r->wait = RoutineState::Wait::None;
    r->keepAlive.reset();
    r->awaited.reset();
    // While this is set, Stop only marks the routine, since a coroutine must not be destroyed
    // while it executes. The frame is then destroyed below, after control has come back.
    r->running = true;
    r->frame.resume();
    r->running = false;
    if (r->frame && r->frame.done()) {
        r->finished = true;
        DestroyFrame(*r);
        WakeWaiter(*r);
    } else if (r->stopped) {
        DestroyFrame(*r);
        WakeWaiter(*r);
    }
}

bool Due(const RoutineState& r, Scheduler::Pass pass, uint64_t serial) {
    using W = RoutineState::Wait;
    switch (pass) {
        // RunPass raises the serial before it resumes anything. A routine that waits again during
        // pass 8 records 8, and 8 < 8 fails, so it cannot run twice in one pass and is due from
        // pass 9 on.
        case Scheduler::Pass::Fixed: return r.wait == W::Fixed && r.suspendSerial < serial;
        case Scheduler::Pass::EndOfFrame: return r.wait == W::EndOfFrame && r.suspendSerial < serial;
        case Scheduler::Pass::Frame: break;
    }
    // Frame and time waits need a later frame, so even a wait of zero seconds started in frame 10
    // ends in frame 11 at the earliest. Conditions and async operations need just a later pass.
    bool nextFrame = Time::frameCount() > r.suspendFrame;
    bool laterPass = r.suspendSerial < serial;
    switch (r.wait) {
        case W::Frame: return nextFrame;
        case W::Seconds: return nextFrame && Time::timeAsDouble() >= r.resumeAt;
        case W::Realtime: return nextFrame && Time::RealtimeNow() >= r.resumeAt;
        case W::Until: return laterPass && r.predicate && r.predicate();
        case W::While: return laterPass && !(r.predicate && r.predicate());
        case W::Async: return laterPass && r.operation && r.operation->isDone();
        // WakeWaiter normally gets there first. This check matters when two routines await the
        // same one: `waiter` holds just the latest, and the earlier one is picked up here.
        case W::Routine: return !r.awaited || r.awaited->finished || r.awaited->stopped;
        default: return false;
    }
}

}  // namespace

RoutineHandle Scheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto r = std::make_shared<RoutineState>();
    r->frame = routine.release();
    // The promise shares ownership of the state, which therefore lives at least until the frame is
    // destroyed.
    r->frame.promise().state = r;
    r->owner = owner;
    r->ownerLife = owner->lifeToken();
    r->suspendSerial = st().serial;
    r->suspendFrame = Time::frameCount();
    st().routines.push_back(r);
    Resume(r);
    return RoutineHandle(r);
}

// Stopping wakes the awaiting routine just as finishing does. A child that the stopped routine was
// awaiting is a separate entry and runs on; StopAll reaches both, as they share an owner.
void Scheduler::Stop(const std::shared_ptr<RoutineState>& r) {
    if (!r || r->stopped || r->finished) return;
    r->stopped = true;
    if (!r->running) {
        DestroyFrame(*r);
        WakeWaiter(*r);
    }
}

void Scheduler::StopAll(const Behaviour* owner) {
    // Stopping can destroy frames whose locals start or stop other routines: work on a snapshot.
    auto routines = st().routines;
    for (auto& r : routines)
        if (r->owner == owner) Stop(r);
}

void Scheduler::Suspend(Routine::Handle caller, RoutineState::Wait wait) {
    auto& r = *caller.promise().state;
    r.wait = wait;
    r.suspendFrame = Time::frameCount();
    r.suspendSerial = st().serial;
}

void Scheduler::RunPass(Pass pass) {
    uint64_t serial = ++st().serial;
    // Routines started during the pass are appended past `n` and have already run to their first
    // wait. The second bound covers a Reset made from inside a routine.
    size_t n = st().routines.size();
    for (size_t i = 0; i < n && i < st().routines.size(); ++i) {
        auto r = st().routines[i];
        if (r->stopped || r->finished || r->running) continue;
        if (Due(*r, pass, serial)) Resume(r);
    }
    std::erase_if(st().routines, [](const std::shared_ptr<RoutineState>& r) { return r->stopped || r->finished; });
}

void Scheduler::AddTimedCall(Behaviour* target, std::string method, double time, float repeatRate) {
    st().calls.push_back({target, target->lifeToken(), std::move(method), time, repeatRate, st().nextOrder++});
}

// A null `method` cancels every call of the target. Entries are just marked, because RunTimedCalls
// may be in the middle of the list.
void Scheduler::CancelTimedCalls(const Behaviour* target, const std::string* method) {
    for (auto& c : st().calls)
        if (c.target == target && (!method || c.method == *method)) c.cancelled = true;
}

bool Scheduler::HasTimedCall(const Behaviour* target, const std::string* method) {
    for (auto& c : st().calls)
        if (!c.cancelled && c.life->alive && c.target == target && (!method || c.method == *method)) return true;
    return false;
}

void Scheduler::RunTimedCalls() {
    const double now = Time::timeAsDouble();
    // Calls made by the calls that run now wait for the next pass, so a zero-delay chain cannot spin.
    const uint64_t lastOrder = st().nextOrder;
    // Each round picks the earliest due call, with ties going to the one added first. A repeating
    // call catches up: with time 0.2, rate 0.25 and now 1.0 it runs for 0.2, 0.45, 0.7 and 0.95,
    // then waits for 1.2. The guard limits the rounds in one pass.
    for (int guard = 0; guard < 100000; ++guard) {
        TimedCall* next = nullptr;
        for (auto& c : st().calls) {
            if (c.cancelled || c.order >= lastOrder || c.time > now) continue;
            if (!next || c.time < next->time || (c.time == next->time && c.order < next->order)) next = &c;
        }
        if (!next) break;
        Behaviour* target = next->target;
        std::string method = next->method;
        if (!next->life->alive) {
            next->cancelled = true;
            continue;
        }
        // The entry is updated before the call because the method may add timed calls, which can
        // reallocate the vector and leave `next` dangling. It also lets the method cancel its own
        // repetition.
        if (next->repeatRate > 0)
            next->time += next->repeatRate;
        else
            next->cancelled = true;
        const NamedMethod* m = target->type().FindMethod(method);
        if (!m) {
            Log::Error("Timed call to an unknown method: " + target->type().name + "." + method);
            // Without this a repeating call would log the same error at each repetition.
            CancelTimedCalls(target, &method);
            continue;
        }
        SafeCall([&] { m->call(*target, nullptr); });
    }
    std::erase_if(st().calls, [](const TimedCall& c) { return c.cancelled || !c.life->alive; });
}

// Waiting routines are not woken, since they are being stopped too. One that is running right now
// is only marked, and Resume destroys its frame when it returns. The serial and order counters
// keep their values.
void Scheduler::Reset() {
    auto routines = std::move(st().routines);
    st().routines.clear();
    for (auto& r : routines) {
        r->stopped = true;
        if (!r->running) DestroyFrame(*r);
    }
    st().calls.clear();
}

}  // namespace engine::detail

namespace engine {

using detail::Scheduler;

// Rethrows to get at the message, logs it and marks the routine stopped, so the exception ends
// this routine and does not leave through Resume.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        detail::LogHookException(e.what());
    } catch (...) {
        detail::LogHookException("unknown exception in a routine");
    }
    if (state) state->stopped = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

// A Routine that was never handed to Start still owns its frame and destroys it here.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// The child starts under the parent's owner. If it ends during Start, returning false lets the
// parent continue without suspending. The link to the parent is set after Start, so a child that
// ends early cannot try to wake it.
bool Routine::await_suspend(Handle caller) {
    auto& parent = caller.promise().state;
    RoutineHandle child = Scheduler::Start(parent->owner, std::move(*this));
    if (!child.running()) return false;
    Scheduler::Suspend(caller, RoutineState::Wait::Routine);
    parent->awaited = child.state();
    child.state()->waiter = parent;
    return true;
}

bool RoutineHandle::running() const { return state_ && !state_->finished && !state_->stopped; }

bool RoutineHandle::await_suspend(Routine::Handle caller) {
    if (!running()) return false;
    auto& parent = caller.promise().state;
    Scheduler::Suspend(caller, RoutineState::Wait::Routine);
    parent->awaited = state_;
    state_->waiter = parent;
    return true;
}

void WaitSeconds::await_suspend(Routine::Handle caller) const {
    Scheduler::Suspend(caller, RoutineState::Wait::Seconds);
    // Set after Suspend as an absolute time: 0.5 seconds awaited at 12.0 gives 12.5.
    caller.promise().state->resumeAt = Time::timeAsDouble() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle caller) const {
    Scheduler::Suspend(caller, RoutineState::Wait::Realtime);
    caller.promise().state->resumeAt = Time::RealtimeNow() + seconds;
}

void NextFrame::await_suspend(Routine::Handle caller) const { Scheduler::Suspend(caller, RoutineState::Wait::Frame); }

void EndOfFrame::await_suspend(Routine::Handle caller) const {
    Scheduler::Suspend(caller, RoutineState::Wait::EndOfFrame);
}

void FixedStep::await_suspend(Routine::Handle caller) const { Scheduler::Suspend(caller, RoutineState::Wait::Fixed); }

void Until::await_suspend(Routine::Handle caller) const {
    Scheduler::Suspend(caller, RoutineState::Wait::Until);
    caller.promise().state->predicate = predicate;
}

void While::await_suspend(Routine::Handle caller) const {
    Scheduler::Suspend(caller, RoutineState::Wait::While);
    caller.promise().state->predicate = predicate;
}

void AsyncWait::await_suspend(Routine::Handle caller) const {
    Scheduler::Suspend(caller, RoutineState::Wait::Async);
    // Holds the shared pointer while the routine waits, as Due polls the operation through a plain
    // pointer.
    caller.promise().state->keepAlive = keepAlive;
    caller.promise().state->operation = operation;
}

}  // namespace engine
