#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

/// The on-screen joystick control: a finger dragging its knob. What it reports is what Input::GetJoystick and
/// Input::GetJoystickHeld read under `joystickName`, at once. Letting go (or disabling the control) returns it
/// to zero, not held. While no finger holds it, the named axes `horizontalAxis` and `verticalAxis` (the keys
/// behind them) push the knob too, each frame, and letting go of the keys lets go of the knob.
class OnScreenJoystick final : public Behaviour {
    ENGINE_COMPONENT(OnScreenJoystick, Behaviour)
public:
    OnScreenJoystick() = default;
    OnScreenJoystick(const OnScreenJoystick&) = default;

    std::string joystickName = "Joystick";
    /// The ring's radius in canvas units; the knob travels 60 % of it.
    float radius = 110.0f;
    /// Named input axes ("Horizontal", "Vertical") that also deflect the stick; empty for none.
    std::string horizontalAxis;
    std::string verticalAxis;

    /// A finger holds the knob at `deflection` (each component clamped to [-1, 1]).
    void Drag(Vector2 deflection);
    /// The finger leaves the knob.
    void Release();
    Vector2 value() const { return value_; }
    bool held() const { return held_; }

    void OnFrame() override;
    void OnDisable() override;

private:
    Vector2 value_;
    bool held_ = false;
    bool heldByKeys_ = false;
};

}  // namespace engine
