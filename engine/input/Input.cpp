/*
 * Turns pending input into one snapshot per frame, which the queries then read. The first call to
 * Get hooks BeginFrame into the frame start. BeginFrame advances keys and mouse buttons, then
 * touches, then the mouse, which a finger can drive, and last the axes, which read keys and mouse;
 * that order lets a touch reach Fire1 in the same frame. SetJoystick also writes the snapshot
 * directly, so its values are readable at once.
 */
#include "engine/input/Input.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"

namespace engine {

using namespace input_detail;

namespace {

constexpr double kTapInterval = 0.3;  // seconds between a touch's end and the next touch's start
constexpr float kTapDistance = 30.0f; // pixels

// Unscaled, so that axes still ease while the game is paused with a time scale of 0.
float DefaultDeltaTime() { return Time::unscaledDeltaTime(); }
float (*deltaTimeSource)() = DefaultDeltaTime;
bool hooked = false;

Axis KeyAxis(std::string name, std::vector<KeyCode> positive, std::vector<KeyCode> negative = {}) {
    Axis a;
    a.name = std::move(name);
    a.positive = std::move(positive);
    a.negative = std::move(negative);
    return a;
}

Axis MoveAxis(std::string name, std::vector<KeyCode> positive, std::vector<KeyCode> negative) {
    Axis a = KeyAxis(std::move(name), std::move(positive), std::move(negative));
    // At 3 per second the smoothed value takes 1/3 s from 0 to 1, and as long to fall back.
    a.gravity = 3.0f;
    a.sensitivity = 3.0f;
    a.snap = true;
    return a;
}

// For the mouse and wheel kinds the sensitivity scales a per-frame movement: 10 pixels at 0.1 read
// as 1.0. Pad axes ignore it.
Axis OtherAxis(std::string name, AxisKind kind, float sensitivity = 1.0f) {
    Axis a;
    a.name = std::move(name);
    a.kind = kind;
    a.sensitivity = sensitivity;
    return a;
}

// Axes double as buttons, so GetButton("Fire1") is answered from the same entry as
// GetAxis("Fire1"). Entries without keys respond just to their scripted button and analog value.
std::vector<Axis> DefaultAxes() {
    using K = KeyCode;
    return {
        MoveAxis("Horizontal", {K::RightArrow, K::D}, {K::LeftArrow, K::A}),
        MoveAxis("Vertical", {K::UpArrow, K::W}, {K::DownArrow, K::S}),
        OtherAxis("Mouse X", AxisKind::MouseX, 0.1f),
        OtherAxis("Mouse Y", AxisKind::MouseY, 0.1f),
        OtherAxis("Mouse ScrollWheel", AxisKind::Wheel, 0.1f),
        KeyAxis("Fire1", {K::LeftControl, K::Mouse0}),
        KeyAxis("Fire2", {K::LeftAlt, K::Mouse1}),
        KeyAxis("Fire3", {K::LeftShift, K::Mouse2}),
        KeyAxis("Jump", {K::Space}),
        KeyAxis("Submit", {K::Return, K::KeypadEnter}),
        KeyAxis("Cancel", {K::Escape}),
        KeyAxis("Start", {}),
        KeyAxis("A", {}),
        OtherAxis("L_X", AxisKind::Pad),
        OtherAxis("L_Y", AxisKind::Pad),
        OtherAxis("R_X", AxisKind::Pad),
        OtherAxis("R_Y", AxisKind::Pad),
        OtherAxis("LTrigger", AxisKind::Pad),
        OtherAxis("RTrigger", AxisKind::Pad),
    };
}

State FreshState() {
    State s;
    s.axes = DefaultAxes();
    return s;
}

State& RawState() {
    static State state = FreshState();
    return state;
}

void ReportOnce(std::string_view name, const std::string& message) {
    // emplace succeeds only for a name not yet seen, so a query repeated each frame logs once.
    // Keys, axes and buttons share the set, and Reset empties it.
    if (RawState().reportedNames.emplace(name).second) Log::Error(message);
}

const Edges& KeyEdges(const State& s, KeyCode key) {
    static const Edges none;
    // Mouse key codes go to the combined mouse state, which includes the simulated touch. None and
    // Count stand for no key and get an edge set that stays off.
    int button = MouseButtonOf(key);
    if (button >= 0) return s.mouse[button];
    if (key == KeyCode::None || key == KeyCode::Count) return none;
    return s.keys[static_cast<size_t>(key)].now;
}

// Several controls acting as one: Down when the first of them goes down, Up when the last one is let go.
Edges Combine(std::initializer_list<Edges> sources, bool wasHeld) {
    Edges e;
    bool anyDown = false, anyUp = false;
    for (const Edges& s : sources) e.held |= s.held, anyDown |= s.down, anyUp |= s.up;
    // Pressing D while RightArrow is held gives no second down, and letting go of one gives no up
    // while the other is held.
    e.down = anyDown && !wasHeld;
    e.up = anyUp && !e.held;
    return e;
}

// The raw flags of a group of keys and one more control, before Combine turns them into edges.
Edges AnyOf(const State& s, const std::vector<KeyCode>& keys, Edges extra) {
    for (KeyCode k : keys) {
        const Edges& e = KeyEdges(s, k);
        extra.held |= e.held, extra.down |= e.down, extra.up |= e.up;
    }
    return extra;
}

// Compares magnitudes but keeps the sign: -0.8 beats 0.5. A tie goes to the first.
float Larger(float a, float b) { return Maths::Abs(a) >= Maths::Abs(b) ? a : b; }

void AdvanceTouches(State& s, float deltaTime) {
    // Slots finished in the last frame go now, so an ended touch is visible for exactly one frame.
    std::erase_if(s.slots, [](const TouchSlot& t) { return t.finished; });
    s.touches.clear();
    for (TouchSlot& slot : s.slots) {
        Touch t;
        t.fingerId = slot.fingerId;
        t.position = slot.position;
        t.deltaTime = deltaTime;
        // A new touch shows Began for one frame even if it has already been lifted; its end waits
        // for the next call, so short taps are not lost.
        if (!slot.shown) {
            t.phase = TouchPhase::Began;
            // A negative lastTapTime rules out a quick tap. A touch 0.2 s after the last lift and
            // 20 pixels away raises the count, for instance from 1 to 2.
            bool quick = s.lastTapTime >= 0.0 && s.time - s.lastTapTime <= kTapInterval &&
                         Vector2::Distance(slot.position, s.lastTapPosition) <= kTapDistance;
            slot.tapCount = quick ? s.lastTapCount + 1 : 1;
            slot.shown = true;
        } else if (slot.endRequested) {
            t.phase = slot.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            t.deltaPosition = slot.position - slot.shownPosition;
            slot.finished = true;
            // A canceled touch is no tap, so it leaves the record for the next count alone.
            if (!slot.canceled) s.lastTapTime = s.time, s.lastTapPosition = slot.position, s.lastTapCount = slot.tapCount;
        } else if (slot.position != slot.shownPosition) {
            t.phase = TouchPhase::Moved;
            t.deltaPosition = slot.position - slot.shownPosition;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        slot.shownPosition = slot.position;
        t.tapCount = slot.tapCount;
        s.touches.push_back(t);
    }
}

void AdvanceMouse(State& s, const std::array<bool, 7>& wasHeld) {
    bool touching = Input::simulateMouseWithTouches && !s.touches.empty() &&
                    s.touches[0].phase != TouchPhase::Ended && s.touches[0].phase != TouchPhase::Canceled;
    Edges touch{touching, touching && !s.touchHoldsMouse, !touching && s.touchHoldsMouse};
    s.touchHoldsMouse = touching;
    for (int b = 0; b < 7; ++b) s.mouse[b] = Combine({s.mouseButtons[b].now, b == 0 ? touch : Edges{}}, wasHeld[b]);

    Vector2 previous = s.mousePosition;
    // An ended touch still counts here, so its final position is used. Writing the pending
    // position too stops the pointer from jumping back once no touch is left.
    if (Input::simulateMouseWithTouches && !s.touches.empty()) {
        // The pointer stays where the finger left it.
        s.mousePosition = s.pendingMousePosition = s.touches[0].position;
        s.mouseDelta = s.touches[0].deltaPosition;
    } else {
        s.mousePosition = s.pendingMousePosition;
        s.mouseDelta = s.mousePosition - previous;
    }
    s.scroll = s.pendingScroll;
    s.pendingScroll = {};
}

void AdvanceAxis(State& s, Axis& a, float deltaTime) {
    // Saved before button is overwritten below; Combine needs last frame's value to tell a new
    // press from a continued one.
    bool wasHeld = a.button.held;
    a.scriptedButton.Advance();
    a.analog = a.pendingAnalog;
    // The scripted button joins the positive side, so holding it also pushes a key axis toward 1.
    Edges positive = AnyOf(s, a.positive, a.scriptedButton.now);
    Edges negative = AnyOf(s, a.negative, {});
    a.button = Combine({positive, negative}, wasHeld);
    if (a.kind != AxisKind::Keys) return;
    a.raw = (positive.held ? 1.0f : 0.0f) - (negative.held ? 1.0f : 0.0f);
    // Opposite keys held together cancel to 0 as well, and the value then eases back at the
    // gravity rate.
    if (a.raw == 0.0f) {
        a.smoothed = Maths::MoveTowards(a.smoothed, 0.0f, a.gravity * deltaTime);
        return;
    }
    // With snap, a reversal starts from 0: at -0.6, pressing the positive key gives 0 and then a
    // first step toward 1 in the same frame.
    if (a.snap && a.smoothed != 0.0f && Maths::Sign(a.smoothed) != a.raw) a.smoothed = 0.0f;
    a.smoothed = Maths::MoveTowards(a.smoothed, a.raw, a.sensitivity * deltaTime);
}

}  // namespace

namespace input_detail {

State& Get() {
    if (!hooked) {
        hooked = true;
        FrameHooks::Add(FrameHooks::Point::FrameStart, [] { Input::BeginFrame(deltaTimeSource()); });
    }
    return RawState();
}

// The pointer leads into the axes vector, so it must not be kept across Reset, which replaces the
// state.
Axis* FindAxis(std::string_view name, const char* what) {
    for (Axis& a : Get().axes)
        if (a.name == name) return &a;
    ReportOnce(name, std::string("Input ") + what + " " + std::string(name) + " is not set up");
    return nullptr;
}

}  // namespace input_detail

void Input::BeginFrame(float deltaTime) {
    State& s = Get();
    s.time += deltaTime;
    std::array<bool, 7> mouseWasHeld;
    // AdvanceMouse overwrites s.mouse, so the combined held flags are saved first.
    for (int b = 0; b < 7; ++b) mouseWasHeld[b] = s.mouse[b].held;
    for (Switch& k : s.keys) k.Advance();
    for (Switch& m : s.mouseButtons) m.Advance();
    AdvanceTouches(s, deltaTime);
    AdvanceMouse(s, mouseWasHeld);
    // Copied without clearing, so a stick keeps its value until it is set again.
    s.joysticks = s.pendingJoysticks;
    for (Axis& a : s.axes) AdvanceAxis(s, a, deltaTime);
}

void Input::SetDeltaTimeSource(float (*source)()) {
    Get();
    deltaTimeSource = source ? source : DefaultDeltaTime;
}

// Restores the default axes and settings, but keeps the frame hook and the delta time source.
void Input::Reset() {
    Get();
    RawState() = FreshState();
    multiTouchEnabled = true;
    simulateMouseWithTouches = true;
    cursor = {};
}

bool Input::GetKey(KeyCode key) { return KeyEdges(Get(), key).held; }
bool Input::GetKeyDown(KeyCode key) { return KeyEdges(Get(), key).down; }
bool Input::GetKeyUp(KeyCode key) { return KeyEdges(Get(), key).up; }

namespace {

Edges NamedKey(std::string_view name) {
    State& s = Get();
    auto key = KeyCodeFromName(name);
    if (!key) {
        ReportOnce(name, "Input Key named: " + std::string(name) + " is unknown");
        return {};
    }
    return KeyEdges(s, *key);
}

template <typename Pick>
bool AnyControl(Pick pick) {
    // Reads s.mouse, so a simulated touch counts as a key too; scripted buttons count, analog
    // values and joysticks do not.
    const State& s = Get();
    for (const Switch& k : s.keys)
        if (pick(k.now)) return true;
    for (const Edges& m : s.mouse)
        if (pick(m)) return true;
    for (const Axis& a : s.axes)
        if (pick(a.scriptedButton.now)) return true;
    return false;
}

}  // namespace

bool Input::GetKey(std::string_view name) { return NamedKey(name).held; }
bool Input::GetKeyDown(std::string_view name) { return NamedKey(name).down; }
bool Input::GetKeyUp(std::string_view name) { return NamedKey(name).up; }
bool Input::anyKey() { return AnyControl([](const Edges& e) { return e.held; }); }
bool Input::anyKeyDown() { return AnyControl([](const Edges& e) { return e.down; }); }

Vector3 Input::mousePosition() { return Vector3(Get().mousePosition); }

// The range test comes first because it guards the index into the seven buttons.
bool Input::GetMouseButton(int button) { return button >= 0 && button < 7 && Get().mouse[button].held; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < 7 && Get().mouse[button].down; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < 7 && Get().mouse[button].up; }
Vector2 Input::mouseScrollDelta() { return Get().scroll; }

int Input::touchCount() {
    int n = static_cast<int>(Get().touches.size());
    // With multi-touch off just the first touch is reported; GetTouch and touches both take their
    // limit from here.
    return multiTouchEnabled ? n : Maths::Min(n, 1);
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) throw std::out_of_range("Touch index out of range");
    return Get().touches[index];
}

std::vector<Touch> Input::touches() {
    const auto& all = Get().touches;
    return {all.begin(), all.begin() + touchCount()};
}

namespace {

// raw matters for key axes alone, where it skips the smoothing. Except for Pad, which has no other
// source, the analog value wins when its magnitude is larger. Mouse results are not clamped to 1.
float AxisValue(std::string_view name, bool raw) {
    Axis* a = FindAxis(name, "Axis");
    if (!a) return 0.0f;
    const State& s = Get();
    switch (a->kind) {
        case AxisKind::Keys: return Larger(raw ? a->raw : a->smoothed, a->analog);
        case AxisKind::MouseX: return Larger(s.mouseDelta.x * a->sensitivity, a->analog);
        case AxisKind::MouseY: return Larger(s.mouseDelta.y * a->sensitivity, a->analog);
        case AxisKind::Wheel: return Larger(s.scroll.y * a->sensitivity, a->analog);
        case AxisKind::Pad: return a->analog;
    }
    return 0.0f;
}

Edges ButtonEdges(std::string_view name) {
    Axis* a = FindAxis(name, "Button");
    return a ? a->button : Edges{};
}

}  // namespace

float Input::GetAxis(std::string_view name) { return AxisValue(name, false); }
float Input::GetAxisRaw(std::string_view name) { return AxisValue(name, true); }
bool Input::GetButton(std::string_view name) { return ButtonEdges(name).held; }
bool Input::GetButtonDown(std::string_view name) { return ButtonEdges(name).down; }
bool Input::GetButtonUp(std::string_view name) { return ButtonEdges(name).up; }

Vector2 Input::GetJoystick(std::string_view name) {
    const auto& joysticks = Get().joysticks;
    // An unknown stick is not an error: it reads as centered, with no log.
    auto it = joysticks.find(name);
    return it == joysticks.end() ? Vector2::zero : it->second.value;
}

bool Input::GetJoystickHeld(std::string_view name) {
    const auto& joysticks = Get().joysticks;
    auto it = joysticks.find(name);
    return it != joysticks.end() && it->second.held;
}

void Input::SetJoystick(std::string_view name, Vector2 value, bool held) {
    State& s = Get();
    // The components are clamped separately, so (1.5, -0.2) becomes (1, -0.2).
    Joystick j{{Maths::Clamp(value.x, -1.0f, 1.0f), Maths::Clamp(value.y, -1.0f, 1.0f)}, held};
    s.joysticks[std::string(name)] = j;
    // The pending map needs the value too, or the next BeginFrame would copy the old one over it.
    s.pendingJoysticks[std::string(name)] = j;
}

}  // namespace engine
