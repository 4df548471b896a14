// The bool parameters of Animator and the states its authored bool transitions move through.
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::SetBool(std::string_view name, bool value) {
    if (auto it = bools_.find(name); it != bools_.end())
        it->second = value;
    else
        bools_.emplace(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::AddBoolTransition(std::string_view parameter, bool value, std::string_view state, float duration) {
    transitions_.push_back({std::string(parameter), value, std::string(state), duration});
}

void Animator::Play(std::string_view state) {
    // The copy must come before the reset: OnFrame passes a view of the string inside `target_`,
    // which the reset destroys.
    state_ = state;
    target_.reset();
}

void Animator::OnFrame() {
    // Bools are consulted only while no transition runs, so a change during one waits until it
    // ends. The starting frame takes nothing off the duration: 0 arrives in that same frame, a
    // longer one counts down from the next.
    if (!target_) {
        for (const auto& t : transitions_) {
            // Skipping the current state keeps a bool that stays set from restarting its
            // transition forever.
            if (GetBool(t.parameter) != t.value || t.state == state_) continue;
            target_ = t.state;
            remaining_ = t.duration;
            break;
        }
        if (!target_) return;
    } else {
        remaining_ -= Time::deltaTime();
    }
    if (remaining_ <= 0.0f) Play(*target_);
}

}  // namespace engine
