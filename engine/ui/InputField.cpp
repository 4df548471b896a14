/*
 * Replaces the field's text as a player would, raising the change event before the end-of-edit
 * event.
 */
#include "engine/ui/InputField.h"

namespace engine {

void InputField::Type(std::string_view value) {
    if (!interactable || !isActiveAndEnabled()) return;
    text = value;
    onValueChanged.Invoke(text);
    // Passes the text as the change handlers left it.
    onEndEdit.Invoke(text);
}

std::string InputField::shownText() const {
    return hideText ? std::string(text.size(), '*') : text;
}

}  // namespace engine
