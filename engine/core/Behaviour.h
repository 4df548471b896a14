#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

/// The base of scriptable components: an enabled flag, waiting routines and timed calls by method name. Only
/// enabled behaviours on active objects get the frame hooks.
class Behaviour : public Component {
    ENGINE_COMPONENT(Behaviour, Component)
public:
    bool enabled() const { return enabled_; }
    /// Runs OnEnable or OnDisable at once when this changes whether the behaviour takes part in the frame.
    void setEnabled(bool value);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool isEnabledForLifecycle() const override { return enabled_; }

    /// Runs `routine` at once up to its first wait. Refused (logged, empty handle) while the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    /// Starts the method `name` declared as a routine (or calls a plain method) by name.
    RoutineHandle StartRoutine(std::string_view name);
    /// Stops a routine; safe from inside the routine itself (it ends at its next wait).
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    /// Calls the method `name` after `time` seconds of scaled time. An unknown name is logged and ignored.
    void CallLater(std::string_view name, float time);
    /// Calls the method `name` after `time` seconds and then every `repeatRate` seconds.
    void CallRepeating(std::string_view name, float time, float repeatRate);
    void CancelCalls();
    void CancelCalls(std::string_view name);
    bool IsCallPending() const;
    bool IsCallPending(std::string_view name) const;

protected:
    Behaviour() = default;
    Behaviour(const Behaviour&) = default;

private:
    bool enabled_ = true;
};

}  // namespace engine
