#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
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
    /// The plate drawn under the caption when the button's object carries no image, in canvas units.
    Vector2 size{150.0f, 50.0f};
    Event<> onClick;

    /// The player taps the button.
    void Click();
};

}  // namespace engine
