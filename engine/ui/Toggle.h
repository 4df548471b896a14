#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

/// An on/off switch. Changing its state raises onValueChanged with the new state.
class Toggle final : public Behaviour {
    ENGINE_COMPONENT(Toggle, Behaviour)
public:
    Toggle() = default;
    Toggle(const Toggle&) = default;

    bool interactable = true;
    /// The check box's side in canvas units.
    float size = 32.0f;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Raises onValueChanged when the state changes.
    void setIsOn(bool value) {
        if (value == isOn_) return;
        isOn_ = value;
        onValueChanged.Invoke(isOn_);
    }
    void SetIsOnWithoutNotify(bool value) { isOn_ = value; }
    /// The player taps the toggle: flips it while it is active, enabled and interactable.
    void Click() {
        if (interactable && isActiveAndEnabled()) setIsOn(!isOn_);
    }

private:
    bool isOn_ = true;
};

}  // namespace engine
