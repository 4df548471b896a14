/*
 * Records input changes in the pending part of the shared input state, where they wait for the
 * next frame. Keys, mouse buttons and named buttons go through Switch, which ignores a repeated
 * press or release. Touches are slots found by finger id. Positions, axis values and joysticks
 * overwrite what was pending, while scroll adds up.
 */
#include "engine/input/ScriptedInput.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace engine {

using namespace input_detail;

namespace {

// Mouse codes lead to mouseButtons, so PressKey(KeyCode::Mouse0) and PressMouse(0) drive the same
// switch. None and Count are no keys and give nullptr; Count would index one past the end of keys.
Switch* KeySwitch(KeyCode key) {
    State& s = Get();
    int button = MouseButtonOf(key);
    if (button >= 0) return &s.mouseButtons[button];
    if (key == KeyCode::None || key == KeyCode::Count) return nullptr;
    return &s.keys[static_cast<size_t>(key)];
}

Switch* MouseSwitch(int button) { return button >= 0 && button < 7 ? &Get().mouseButtons[button] : nullptr; }

// The touch with this id that has not been asked to end yet.
TouchSlot* ActiveTouch(int fingerId) {
    // Slots already asked to end are skipped, so a finger id can begin a new touch while its
    // earlier one is still listed.
    for (TouchSlot& t : Get().slots)
        if (t.fingerId == fingerId && !t.endRequested) return &t;
    return nullptr;
}

void FinishTouch(int fingerId, bool canceled) {
    TouchSlot* t = ActiveTouch(fingerId);
    if (!t) {
        Log::Warning("No touch with finger id " + std::to_string(fingerId) + " to end");
        return;
    }
    // The slot is marked rather than erased, so that the touch can still be reported as Ended or
    // Canceled. A second end for the same finger no longer finds it and logs the warning.
    t->endRequested = true;
    t->canceled = canceled;
}

}  // namespace

void ScriptedInput::PressKey(KeyCode key) {
    if (Switch* k = KeySwitch(key)) k->Press();
}

void ScriptedInput::ReleaseKey(KeyCode key) {
    if (Switch* k = KeySwitch(key)) k->Release();
}

void ScriptedInput::SetMousePosition(Vector2 position) { Get().pendingMousePosition = position; }

void ScriptedInput::PressMouse(int button) {
    if (Switch* m = MouseSwitch(button)) m->Press();
}

void ScriptedInput::ReleaseMouse(int button) {
    if (Switch* m = MouseSwitch(button)) m->Release();
}

void ScriptedInput::Scroll(Vector2 delta) { Get().pendingScroll += delta; }

void ScriptedInput::BeginTouch(int fingerId, Vector2 position) {
    if (TouchSlot* t = ActiveTouch(fingerId)) {
        t->position = position;
        return;
    }
    TouchSlot t;
    t.fingerId = fingerId;
    // Both positions start equal, so a new touch carries no movement.
    t.position = t.shownPosition = position;
    Get().slots.push_back(t);
}

void ScriptedInput::MoveTouch(int fingerId, Vector2 position) {
    TouchSlot* t = ActiveTouch(fingerId);
    if (!t) {
        Log::Warning("No touch with finger id " + std::to_string(fingerId) + " to move");
        return;
    }
    t->position = position;
}

void ScriptedInput::EndTouch(int fingerId) { FinishTouch(fingerId, false); }

void ScriptedInput::CancelTouch(int fingerId) { FinishTouch(fingerId, true); }

void ScriptedInput::SetAxis(std::string_view name, float value) {
    if (Axis* a = FindAxis(name, "Axis")) a->pendingAnalog = Maths::Clamp(value, -1.0f, 1.0f);
}

void ScriptedInput::PressButton(std::string_view name) {
    if (Axis* a = FindAxis(name, "Button")) a->scriptedButton.Press();
}

void ScriptedInput::ReleaseButton(std::string_view name) {
    if (Axis* a = FindAxis(name, "Button")) a->scriptedButton.Release();
}

// Unlike an axis, a joystick needs no definition: the first use of a name creates its entry.
void ScriptedInput::SetJoystick(std::string_view name, Vector2 value, bool held) {
    Get().pendingJoysticks[std::string(name)] = {
        {Maths::Clamp(value.x, -1.0f, 1.0f), Maths::Clamp(value.y, -1.0f, 1.0f)}, held};
}

}  // namespace engine
