#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

/// An animation controller driven by named triggers and bool parameters. Headless: a trigger stays set until the
/// controller consumes it (ConsumeTrigger) or it is reset, and every SetTrigger is recorded in order for tests.
/// States are names moved only by the authored bool transitions (AddBoolTransition), advanced in OnFrame.
class Animator final : public Behaviour {
    ENGINE_COMPONENT(Animator, Behaviour)
public:
    Animator() = default;
    Animator(const Animator&) = default;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const { return pending_.contains(name); }
    /// Clears a set trigger and reports whether it was set.
    bool ConsumeTrigger(std::string_view name);
    /// Every trigger set, in order.
    const std::vector<std::string>& triggerHistory() const { return history_; }

    void SetBool(std::string_view name, bool value);
    /// False for a parameter never set.
    bool GetBool(std::string_view name) const;
    /// Authored: while the bool `parameter` equals `value` and the controller is in another state, it moves to
    /// `state`, taking `duration` seconds of scaled time. The first matching transition, in the order added, wins.
    void AddBoolTransition(std::string_view parameter, bool value, std::string_view state, float duration);
    /// Enters `state` at once, ending a running transition.
    void Play(std::string_view state);
    /// The state the controller is in; while a transition runs, the one it is leaving. "" before any.
    const std::string& currentState() const { return state_; }
    bool IsInTransition() const { return target_.has_value(); }
    /// In `state` with no transition running.
    bool IsInState(std::string_view state) const { return !IsInTransition() && state_ == state; }

    void OnFrame() override;

private:
    struct BoolTransition {
        std::string parameter;
        bool value;
        std::string state;
        float duration;
    };

    std::set<std::string, std::less<>> pending_;
    std::vector<std::string> history_;
    std::map<std::string, bool, std::less<>> bools_;
    std::vector<BoolTransition> transitions_;
    std::string state_;
    std::optional<std::string> target_;
    float remaining_ = 0.0f;
};

}  // namespace engine
