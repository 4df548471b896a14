#pragma once
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/core/Event.h"

namespace engine {

/// A one-line text input. Headless: Type() is the player's typing; code reads and writes `text` directly, as a
/// scene's scripts do, without raising the events.
class InputField final : public Behaviour {
    ENGINE_COMPONENT(InputField, Behaviour)
public:
    InputField() = default;
    InputField(const InputField&) = default;

    std::string text;
    bool interactable = true;
    /// The field's box in canvas units.
    Vector2 size{300.0f, 48.0f};
    /// The text is shown as asterisks (a password field); `text` keeps what was typed.
    bool hideText = false;
    /// Raised with the new text after each change the player makes.
    Event<std::string> onValueChanged;
    /// Raised with the text when the player finishes editing.
    Event<std::string> onEndEdit;

    /// The player replaces the text with `value` and leaves the field; nothing happens unless the field is active,
    /// enabled and interactable.
    void Type(std::string_view value);
    /// What the field shows: asterisks in place of hidden text.
    std::string shownText() const;
};

}  // namespace engine
