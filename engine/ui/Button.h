#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

/// A push button. Headless: Click() is the player's tap; it raises onClick while the button is active, enabled
/// and interactable, and does nothing otherwise.
class Button final : public Behaviour {
    ENGINE_COMPONENT(Button, Behaviour)
public:
    Button() = default;
    Button(const Button&) = default;

    bool interactable = true;
    Event<> onClick;

    /// The player taps the button.
    void Click();
};

}  // namespace engine
