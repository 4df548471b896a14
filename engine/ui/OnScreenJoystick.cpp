/*
 * Merges finger drags and key axes into one stick value and reports each change to Input straight
 * away. heldByKeys_ tells the two sources apart, so that keys never override a finger.
 */
#include "engine/ui/OnScreenJoystick.h"

#include "engine/input/Input.h"
#include "engine/math/Maths.h"

namespace engine {

void OnScreenJoystick::Drag(Vector2 deflection) {
    heldByKeys_ = false;
    value_ = {Maths::Clamp(deflection.x, -1.0f, 1.0f), Maths::Clamp(deflection.y, -1.0f, 1.0f)};
    held_ = true;
    Input::SetJoystick(joystickName, value_, true);
}

void OnScreenJoystick::Release() {
    heldByKeys_ = false;
    value_ = Vector2::zero;
    held_ = false;
    Input::SetJoystick(joystickName, value_, false);
}

void OnScreenJoystick::OnFrame() {
    if (held_ && !heldByKeys_) return;  // a finger has it
    Vector2 keys(horizontalAxis.empty() ? 0.0f : Input::GetAxisRaw(horizontalAxis),
                 verticalAxis.empty() ? 0.0f : Input::GetAxisRaw(verticalAxis));
    if (keys.x != 0.0f || keys.y != 0.0f) {
        Drag(keys);
        // Set after Drag, which clears it; otherwise the next frame would take the keys for a
        // finger and never let go.
        heldByKeys_ = true;
    } else if (heldByKeys_) {
        Release();
    }
}

void OnScreenJoystick::OnDisable() {
    if (held_) Release();
}

}  // namespace engine
