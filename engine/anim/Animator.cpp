/*
 * Keeps pending triggers in a set beside an ordered history, so setting one twice before it is
 * consumed leaves one pending entry but two records.
 */
#include "engine/anim/Animator.h"

namespace engine {

void Animator::SetTrigger(std::string_view name) {
    pending_.insert(std::string(name));
    history_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = pending_.find(name); it != pending_.end()) pending_.erase(it);
}

bool Animator::ConsumeTrigger(std::string_view name) {
    auto it = pending_.find(name);
    if (it == pending_.end()) return false;
    pending_.erase(it);
    return true;
}

}  // namespace engine
