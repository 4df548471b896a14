#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/RuntimeState.h"

namespace engine {

void Behaviour::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (gameObject() && alive()) detail::UpdateComponentState(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && alive() && gameObject() && gameObject()->activeInHierarchy();
}

}  // namespace engine
