#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/core/Event.h"

namespace engine {

/// A push button. Click() is the player's tap (headless scripts call it; in a window the pointer router does); it
/// raises onClick while the button is active, enabled and interactable, and does nothing otherwise.
class Button final : public Behaviour {
    ENGINE_COMPONENT(Button, Behaviour)
public:
    Button() = default;
    Button(const Button&) = default;

    bool interactable = true;
    /// The plate drawn under the caption when the button's object carries no image, in canvas units.
    Vector2 size{150.0f, 50.0f};
    Event<> onClick;
    /// A named input button ("Jump") that taps the button on the frame it goes down; empty for none.
    std::string inputButton;

    /// The player taps the button.
    void Click();

    void OnFrame() override;
};

}  // namespace engine
