#pragma once
#include <string_view>
#include <vector>

#include "engine/input/Cursor.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// The player's input as the game reads it, one snapshot per frame. The state advances at the start of every
/// frame (a FrameHooks::Point::FrameStart hook added on first use); what a source changed before that frame is
/// what the frame sees, and every Down/Up flag is true for exactly one frame. A press and release between two
/// frames shows as Down and Up in the same frame.
///
/// Named axes and buttons:
/// - "Horizontal" (left/right arrows, a/d) and "Vertical" (down/up arrows, s/w): GetAxisRaw is -1, 0 or 1;
///   GetAxis moves toward it at 3 per second, falls back to 0 at 3 per second, and jumps to 0 first when the
///   direction reverses.
/// - "Mouse X", "Mouse Y": the pointer's movement since the previous frame in pixels, times 0.1.
///   "Mouse ScrollWheel": the scroll of this frame, times 0.1.
/// - Buttons "Fire1" (left ctrl, mouse 0), "Fire2" (left alt, mouse 1), "Fire3" (left shift, mouse 2),
///   "Jump" (space), "Submit" (return, keypad enter), "Cancel" (escape), "Start" and "A".
/// - Pad axes "L_X", "L_Y", "R_X", "R_Y", "LTrigger", "RTrigger".
/// Every name can also be driven by the scripted source (ScriptedInput::SetAxis, PressButton); an axis then reads
/// whichever of its keys and its scripted value is larger in magnitude. An unknown name logs one error per name
/// and reads 0 or false.
///
/// While simulateMouseWithTouches is on (the default), the first touch also moves the pointer and holds mouse
/// button 0, as on a touch device.
///
/// On-screen joysticks are found by name: GetJoystick("Move") is the deflection of the joystick called "Move"
/// (each component in [-1, 1]), GetJoystickHeld whether a finger is on it. The UI control or the scripted source
/// sets them; a joystick never set reads zero and not held.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// By input name ("space", "left shift", "a", "1", ...).
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    /// Pixels from the bottom left corner of the screen; z = 0.
    static Vector3 mousePosition();
    /// Buttons 0 (primary), 1 (secondary), 2 (middle) and up to 6; others read false.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Scroll of this frame; y > 0 scrolls up.
    static Vector2 mouseScrollDelta();

    static int touchCount();
    /// Throws std::out_of_range when index is not below touchCount().
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    /// With multi-touch off only the first finger is reported.
    static inline bool multiTouchEnabled = true;
    static inline bool simulateMouseWithTouches = true;

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static Vector2 GetJoystick(std::string_view name);
    static bool GetJoystickHeld(std::string_view name);
    /// For the on-screen joystick control: takes effect at once, in this frame.
    static void SetJoystick(std::string_view name, Vector2 value, bool held);

    /// The pointer's lock state and visibility.
    static inline Cursor cursor;

    /// Advances the state to a new frame: called by the frame-start hook with the frame time of the delta-time
    /// source. deltaTime drives the axis smoothing and the touches' deltaTime.
    static void BeginFrame(float deltaTime);
    /// Where the frame-start hook takes its frame time; nullptr restores the default (the frame's unscaled time).
    static void SetDeltaTimeSource(float (*source)());
    /// Clears every key, button, touch, axis, joystick, the cursor and the settings above (for tests). The frame
    /// hook and the delta-time source stay.
    static void Reset();
};

}  // namespace engine
