/*
 * Gives components an enabled flag, routines and timed calls. Nothing about running routines or
 * pending calls is stored here: they go to the Scheduler with this behaviour as owner, which is
 * how they are later found and stopped. Method names are looked up in the type record, including
 * its bases.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/RuntimeState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

using detail::Scheduler;

void Behaviour::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is stored first, so the update sees the new value. A detached or dead behaviour
    // only keeps the flag.
    if (sceneObject() && alive()) detail::UpdateComponentState(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && alive() && sceneObject() && sceneObject()->activeInHierarchy();
}

// Routine methods called by name arrive here from MethodTable's wrapper and continue into
// StartRoutine(Routine).
void StartNamedRoutine(Component& target, Routine&& routine) {
    if (auto* mb = dynamic_cast<Behaviour*>(&target))
        mb->StartRoutine(std::move(routine));
    else
        Log::Error("Routines can only run on a Behaviour: " + target.type().name);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!alive() || !sceneObject() || !sceneObject()->activeInHierarchy()) {
        Log::Error("Routine couldn't be started because the object '" + name() + "' is inactive!");
        return {};
    }
    return Scheduler::Start(this, std::move(routine));
}

RoutineHandle Behaviour::StartRoutine(std::string_view name) {
    const NamedMethod* m = type().FindMethod(name);
    if (!m) {
        Log::Error("Routine '" + std::string(name) + "' couldn't be started: " + type().name +
                   " declares no such method.");
        return {};
    }
    // With a null argument, a method that takes a parameter gets a default-constructed one, such
    // as 0 for an int.
    m->call(*this, nullptr);
    return {};
}

void Behaviour::StopRoutine(const RoutineHandle& routine) {
    // An empty handle, or one whose routine belongs to another behaviour, is ignored.
    if (routine.state() && routine.state()->owner == this) Scheduler::Stop(routine.state());
}

void Behaviour::StopAllRoutines() { Scheduler::StopAll(this); }

// A repeat rate of 0 stands for a single call.
void Behaviour::CallLater(std::string_view name, float time) { CallRepeating(name, time, 0.0f); }

void Behaviour::CallRepeating(std::string_view name, float time, float repeatRate) {
    if (!type().FindMethod(name)) {
        Log::Error("Timed call to an unknown method: " + type().name + "." + std::string(name));
        return;
    }
    // The due time is absolute: 2 seconds asked for at 12.5 is due at 14.5.
    Scheduler::AddTimedCall(this, std::string(name), Time::timeAsDouble() + time, repeatRate);
}

// A null name selects all of this behaviour's timed calls; the overload below passes one name to
// narrow it.
void Behaviour::CancelCalls() { Scheduler::CancelTimedCalls(this, nullptr); }

void Behaviour::CancelCalls(std::string_view name) {
    std::string n(name);
    Scheduler::CancelTimedCalls(this, &n);
}

bool Behaviour::IsCallPending() const { return Scheduler::HasTimedCall(this, nullptr); }

bool Behaviour::IsCallPending(std::string_view name) const {
    std::string n(name);
    return Scheduler::HasTimedCall(this, &n);
}

}  // namespace engine
