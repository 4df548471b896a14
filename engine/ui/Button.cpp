/*
 * Sends the named input button through Click, so it meets the same checks as a tap.
 */
#include "engine/ui/Button.h"

#include "engine/input/Input.h"

namespace engine {

void Button::Click() {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnFrame() {
    if (!inputButton.empty() && Input::GetButtonDown(inputButton)) Click();
}

}  // namespace engine
