#pragma once
// Internal to engine/input: the state that Input reads and ScriptedInput writes.
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine::input_detail {

/// Held/down/up of one frame.
struct Edges {
    bool held = false;
    bool down = false;
    bool up = false;
};

/// A two-state control fed by press and release events between frames.
struct Switch {
    bool pendingHeld = false;
    bool pendingDown = false;
    bool pendingUp = false;
    Edges now;

    void Press() {
        if (!pendingHeld) pendingHeld = true, pendingDown = true;
    }
    void Release() {
        if (pendingHeld) pendingHeld = false, pendingUp = true;
    }
    void Advance() {
        now = {pendingHeld, pendingDown, pendingUp};
        pendingDown = pendingUp = false;
    }
};

enum class AxisKind { Keys, MouseX, MouseY, Wheel, Pad };

struct Axis {
    std::string name;
    AxisKind kind = AxisKind::Keys;
    std::vector<KeyCode> positive;
    std::vector<KeyCode> negative;
    float gravity = 1000.0f;
    float sensitivity = 1000.0f;
    bool snap = false;
    Switch scriptedButton;
    float pendingAnalog = 0.0f;
    float analog = 0.0f;
    float smoothed = 0.0f;  // the key value after gravity and sensitivity
    float raw = 0.0f;       // the key value: -1, 0 or 1
    Edges button;
};

struct TouchSlot {
    int fingerId = 0;
    Vector2 position;
    Vector2 shownPosition;
    bool shown = false;
    bool endRequested = false;
    bool canceled = false;
    bool finished = false;
    int tapCount = 1;
};

struct Joystick {
    Vector2 value;
    bool held = false;
};

struct State {
    std::array<Switch, static_cast<size_t>(KeyCode::Count)> keys{};
    std::array<Switch, 7> mouseButtons{};
    std::array<Edges, 7> mouse{};  // scripted buttons combined with the first touch
    bool touchHoldsMouse = false;
    Vector2 pendingMousePosition;
    Vector2 mousePosition;
    Vector2 mouseDelta;
    Vector2 pendingScroll;
    Vector2 scroll;
    std::vector<TouchSlot> slots;
    std::vector<Touch> touches;
    double time = 0.0;
    double lastTapTime = -1.0;
    Vector2 lastTapPosition;
    int lastTapCount = 0;
    std::vector<Axis> axes;
    std::map<std::string, Joystick, std::less<>> pendingJoysticks;
    std::map<std::string, Joystick, std::less<>> joysticks;
    std::set<std::string, std::less<>> reportedNames;
};

/// The one state, with the frame hook added on first use.
State& Get();
/// The axis or button called name; logs once and gives nullptr when there is none.
Axis* FindAxis(std::string_view name, const char* what);

}  // namespace engine::input_detail
