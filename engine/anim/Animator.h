#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

/// An animation controller driven by named triggers. Headless: no states run; a trigger stays set until the
/// controller consumes it (ConsumeTrigger) or it is reset, and every SetTrigger is recorded in order for tests.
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

private:
    std::set<std::string, std::less<>> pending_;
    std::vector<std::string> history_;
};

}  // namespace engine
