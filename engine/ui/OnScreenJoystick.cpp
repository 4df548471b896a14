#include "engine/ui/OnScreenJoystick.h"

#include "engine/input/Input.h"
#include "engine/math/Maths.h"

namespace engine {

void OnScreenJoystick::Drag(Vector2 deflection) {
    value_ = {Maths::Clamp(deflection.x, -1.0f, 1.0f), Maths::Clamp(deflection.y, -1.0f, 1.0f)};
    held_ = true;
    Input::SetJoystick(joystickName, value_, true);
}

void OnScreenJoystick::Release() {
    value_ = Vector2::zero;
    held_ = false;
    Input::SetJoystick(joystickName, value_, false);
}

void OnScreenJoystick::OnDisable() {
    if (held_) Release();
}

}  // namespace engine
