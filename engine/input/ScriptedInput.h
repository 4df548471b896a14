#pragma once
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

/// The input source of tests and headless runs, and what a window's events are fed through. Every change is
/// recorded now and becomes visible to Input at the start of the next frame; a press and release before that frame
/// show as Down and Up in the same frame.
class ScriptedInput {
public:
    /// Mouse0..Mouse6 press the mouse buttons.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    /// Pixels from the bottom left corner of the screen.
    static void SetMousePosition(Vector2 position);
    static void PressMouse(int button);
    static void ReleaseMouse(int button);
    /// Adds to this frame's scroll (one notch is y = 1).
    static void Scroll(Vector2 delta);

    /// A new finger: Began in the next frame. An id already down is moved instead.
    static void BeginTouch(int fingerId, Vector2 position);
    /// Moved in the next frame (Stationary in frames without a move).
    static void MoveTouch(int fingerId, Vector2 position);
    /// Ended in the next frame (or, for a touch not yet seen, in the frame after its Began); then it is gone.
    static void EndTouch(int fingerId);
    /// As EndTouch, with the phase Canceled.
    static void CancelTouch(int fingerId);

    /// The analog value of a named axis (pad sticks and triggers; any axis name), clamped to [-1, 1].
    static void SetAxis(std::string_view name, float value);
    /// Holds a named button ("Start", "A", or any axis or button name).
    static void PressButton(std::string_view name);
    static void ReleaseButton(std::string_view name);

    /// Deflection of the on-screen joystick called name, each component clamped to [-1, 1].
    static void SetJoystick(std::string_view name, Vector2 value, bool held = true);
    /// The finger leaves the joystick: zero, not held.
    static void ReleaseJoystick(std::string_view name) { SetJoystick(name, Vector2::zero, false); }
};

}  // namespace engine
