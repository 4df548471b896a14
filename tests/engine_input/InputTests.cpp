/*
 * Checks the polled input state that is fed by scripted events. ScriptedInput calls queue changes,
 * a frame start applies them, and Input's queries then report held states, one-frame edges,
 * smoothed axes, touches and joysticks. Tests therefore follow the pattern of script, Frame,
 * query, and a query made before Frame must still show the old state. The frame time is fixed at
 * 0.02 s, which makes smoothing and tap timing exact. Input's state is static, so the fixture
 * resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;

namespace {

class InputTest : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // These tests run the frame-start hook by hand, without the frame loop: a fixed 0.02 s frame.
        Input::SetDeltaTimeSource([] { return 0.02f; });
        Input::Reset();
    }
    void TearDown() override { Input::Reset(); }
    // Runs the frame-start hooks n times. Edges such as GetKeyDown last one frame, so with n above
    // 1 the caller sees only the state after the last one.
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) FrameHooks::Run(FrameHooks::Point::FrameStart);
    }
    // Built with the fixture, so counts cover everything logged during the test.
    LogCapture log;
};

// Gathers the three answers about one control, so that a single comparison also catches an edge
// that should not be there.
struct Flags {
    bool held, down, up;
    bool operator==(const Flags&) const = default;
};

Flags Key(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }
Flags Button(const char* name) { return {Input::GetButton(name), Input::GetButtonDown(name), Input::GetButtonUp(name)}; }
Flags Mouse(int b) { return {Input::GetMouseButton(b), Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b)}; }

// In kTap the control is not held, yet both edges are set: it went down and up between two frame
// starts.
constexpr Flags kIdle{false, false, false}, kDown{true, true, false}, kHeld{true, false, false},
    kUp{false, false, true}, kTap{false, true, true};

}  // namespace

TEST_F(InputTest, KeyChangesShowInTheNextFrameAndEdgesLastOneFrame) {
    ScriptedInput::PressKey(KeyCode::Space);
    EXPECT_EQ(Key(KeyCode::Space), kIdle) << "not before the frame starts";
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), kDown);
    EXPECT_TRUE(Input::GetKeyDown("space"));
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), kHeld);
    ScriptedInput::ReleaseKey(KeyCode::Space);
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), kUp);
    Frame();
    EXPECT_EQ(Key(KeyCode::Space), kIdle);

    ScriptedInput::PressKey(KeyCode::Escape);
    ScriptedInput::ReleaseKey(KeyCode::Escape);
    Frame();
    EXPECT_EQ(Key(KeyCode::Escape), kTap) << "a press and release between frames is not lost";
    Frame();
    EXPECT_EQ(Key(KeyCode::Escape), kIdle);
}

TEST_F(InputTest, KeysByName) {
    struct Case {
        const char* name;
        KeyCode key;
    } cases[] = {{"a", KeyCode::A},          {"z", KeyCode::Z},           {"1", KeyCode::Alpha1},
                 {"left shift", KeyCode::LeftShift}, {"right ctrl", KeyCode::RightControl},
                 {"up", KeyCode::UpArrow},   {"escape", KeyCode::Escape}, {"return", KeyCode::Return},
                 {"space", KeyCode::Space},  {"page down", KeyCode::PageDown}, {"[3]", KeyCode::Keypad3},
                 {"f12", KeyCode::F12},      {"mouse 1", KeyCode::Mouse1}};
    // Each pass releases its key again, so no key is still held when the next name is tried.
    for (auto c : cases) {
        ScriptedInput::PressKey(c.key);
        Frame();
        EXPECT_TRUE(Input::GetKey(c.name)) << c.name;
        EXPECT_TRUE(Input::GetKeyDown(c.name)) << c.name;
        ScriptedInput::ReleaseKey(c.key);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(c.name)) << c.name;
    }
    EXPECT_FALSE(Input::GetKey("banana"));
    EXPECT_FALSE(Input::GetKeyDown("banana"));
    // The two queries above use different functions but share one report.
    EXPECT_EQ(log.Count("banana"), 1) << "an unknown name is reported once";
}

TEST_F(InputTest, MovementAxesSmoothTowardTheKeysAndSnapThroughZero) {
    ScriptedInput::PressKey(KeyCode::RightArrow);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // One frame moves the axis by 3 * 0.02 = 0.06.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.06f, 1e-6f) << "sensitivity 3 per second, 0.02 s frames";
    // 21 frames would add up to 1.26, so this also shows the stop at 1.
    Frame(20);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);

    ScriptedInput::ReleaseKey(KeyCode::RightArrow);
    // A feeds the same axis as the left direction. In one frame the value drops from 1 to 0 and
    // then moves on to -0.06; without the jump it would be 0.94.
    ScriptedInput::PressKey(KeyCode::A);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.06f, 1e-6f) << "reversing jumps to zero first";

    ScriptedInput::ReleaseKey(KeyCode::A);
    // With no key held the axis falls back by 3 * 0.02 = 0.06 per frame, just what is left from
    // -0.06.
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-6f) << "gravity 3 per second";

    ScriptedInput::PressKey(KeyCode::W);
    ScriptedInput::PressKey(KeyCode::DownArrow);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f) << "opposite keys cancel";
    // Unlike the axis, the button only asks whether some key of it is held, so opposite keys do
    // not cancel.
    EXPECT_TRUE(Input::GetButton("Vertical"));

    // The cancelled keys left the axis at 0, so one longer frame gives 3 * 0.1 = 0.3.
    Input::SetDeltaTimeSource([] { return 0.1f; });
    ScriptedInput::ReleaseKey(KeyCode::DownArrow);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-6f) << "smoothing follows the frame time";
}

TEST_F(InputTest, PointerAxesAndScroll) {
    // Sets a known starting point, so that the next move is exactly (30, -10).
    ScriptedInput::SetMousePosition({100, 50});
    Frame();
    ScriptedInput::SetMousePosition({130, 40});
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 40, 0));
    // Pointer axes are the movement times 0.1: 30 gives 3 and -10 gives -1. The scroll axis below
    // scales the same way, 2 to 0.2.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxisRaw("Mouse Y"), -1.0f, 1e-5f);
    ScriptedInput::Scroll({0, 2});
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "no movement this frame";
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-6f);
    Frame();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2::zero);
}

TEST_F(InputTest, ButtonsFedByTwoControlsActAsOne) {
    ScriptedInput::PressKey(KeyCode::LeftControl);
    Frame();
    EXPECT_EQ(Button("Fire1"), kDown);
    ScriptedInput::PressMouse(0);
    Frame();
    // Fire1 is held while either control is, so its edges come only with the first press and the
    // last release. Mouse button 0 still reports its own press.
    EXPECT_EQ(Button("Fire1"), kHeld) << "the second control does not press again";
    EXPECT_EQ(Mouse(0), kDown);
    ScriptedInput::ReleaseKey(KeyCode::LeftControl);
    Frame();
    EXPECT_EQ(Button("Fire1"), kHeld) << "still held by the mouse";
    ScriptedInput::ReleaseMouse(0);
    Frame();
    EXPECT_EQ(Button("Fire1"), kUp);
    EXPECT_EQ(Mouse(0), kUp);

    struct Case {
        const char* button;
        KeyCode key;
    } cases[] = {{"Jump", KeyCode::Space}, {"Fire2", KeyCode::Mouse1}, {"Fire3", KeyCode::LeftShift},
                 {"Submit", KeyCode::Return}, {"Cancel", KeyCode::Escape}};
    // A named button can also be read as an axis, which is 1 while the button is held. Mouse
    // buttons can be pressed through their key codes, as Fire2 shows.
    for (auto c : cases) {
        ScriptedInput::PressKey(c.key);
        Frame();
        EXPECT_EQ(Button(c.button), kDown) << c.button;
        EXPECT_EQ(Input::GetAxisRaw(c.button), 1.0f) << c.button;
        ScriptedInput::ReleaseKey(c.key);
        Frame();
        EXPECT_EQ(Button(c.button), kUp) << c.button;
    }
}

TEST_F(InputTest, PadAxesAndButtonsComeFromTheScriptedSource) {
    ScriptedInput::SetAxis("L_X", 0.5f);
    ScriptedInput::SetAxis("RTrigger", 3.0f);
    ScriptedInput::PressButton("Start");
    EXPECT_EQ(Input::GetAxis("L_X"), 0.0f);
    Frame();
    EXPECT_EQ(Input::GetAxis("L_X"), 0.5f);
    // Pad axes are not smoothed: both queries give the scripted value after one frame.
    EXPECT_EQ(Input::GetAxisRaw("L_X"), 0.5f);
    EXPECT_EQ(Input::GetAxis("RTrigger"), 1.0f) << "clamped";
    EXPECT_EQ(Button("Start"), kDown);
    EXPECT_TRUE(Input::anyKeyDown());
    ScriptedInput::ReleaseButton("Start");
    ScriptedInput::SetAxis("Horizontal", -0.25f);
    Frame();
    EXPECT_EQ(Button("Start"), kUp);
    // The analog value arrives in full after one frame, where a key would have moved the axis by
    // just 0.06.
    EXPECT_EQ(Input::GetAxis("Horizontal"), -0.25f) << "an analog value on a key axis";
}

TEST_F(InputTest, UnknownAxisOrButtonLogsOnceAndReadsZero) {
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown("Throttle"));
    ScriptedInput::SetAxis("Throttle", 1);
    // Four calls used this name, through axis, button and script functions, and together they log
    // once. Another unknown name gets its own report.
    EXPECT_EQ(log.Count("Throttle"), 1);
    EXPECT_FALSE(Input::GetButton("Fire9"));
    EXPECT_EQ(log.Count("Fire9"), 1);
    EXPECT_EQ(log.entries().back().type, LogType::Error);
}

TEST_F(InputTest, TouchPhasesAndThePointerTheyMove) {
    // The finger id 7 differs from the index 0 on purpose: queries go by position in the list,
    // scripts by id.
    ScriptedInput::BeginTouch(7, {10, 20});
    EXPECT_EQ(Input::touchCount(), 0);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Mouse(0), kDown) << "the first touch holds the primary button";
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    ScriptedInput::MoveTouch(7, {15, 18});
    Frame();
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    // The move from (10, 20) to (15, 18) is (5, -2), and the pointer axis is a tenth of its x
    // part.
    EXPECT_EQ(t.deltaPosition, Vector2(5, -2));
    EXPECT_NEAR(t.deltaTime, 0.02f, 1e-7f);
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 0.5f, 1e-6f);
    ScriptedInput::EndTouch(7);
    Frame();
    // An ended touch stays in the list for one frame so that callers can see the phase, and is
    // gone in the next.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Mouse(0), kUp);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector3(15, 18, 0)) << "the pointer stays where the finger left";
    // An index past the list throws instead of returning an empty touch.
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, QuickTouchesAreNotLostAndCountTaps) {
    // Both events come before a frame, so they are spread over two: Began in the first, Ended in
    // the next.
    ScriptedInput::BeginTouch(1, {50, 50});
    ScriptedInput::EndTouch(1);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // About 5.4 units from the first touch and soon after it, close enough to count as its second
    // tap.
    ScriptedInput::BeginTouch(2, {55, 52});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    ScriptedInput::CancelTouch(2);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // 30 frames of 0.02 s let 0.6 s pass. The next touch lands where the last one was, so distance
    // cannot explain its new count.
    Frame(30);
    ScriptedInput::BeginTouch(3, {55, 52});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1) << "too late for a second tap";
}

TEST_F(InputTest, SeveralFingers) {
    ScriptedInput::BeginTouch(1, {0, 0});
    ScriptedInput::BeginTouch(2, {100, 0});
    Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    ASSERT_EQ(Input::touches().size(), 2u);
    EXPECT_EQ(Input::touches()[1].fingerId, 2);
    // The switch acts on queries at once, without a frame. The second finger is still tracked
    // meanwhile, as the checks after switching back show.
    Input::multiTouchEnabled = false;
    EXPECT_EQ(Input::touchCount(), 1);
    Input::multiTouchEnabled = true;
    ScriptedInput::EndTouch(1);
    ScriptedInput::MoveTouch(2, {90, 0});
    // The first frame shows finger 1 as ended and finger 2 as moved. The second drops finger 1, so
    // finger 2 moves up to index 0 and is stationary.
    Frame(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    ScriptedInput::MoveTouch(9, {1, 1});
    EXPECT_TRUE(log.Contains("finger id 9"));
}

TEST_F(InputTest, JoysticksByName) {
    EXPECT_EQ(Input::GetJoystick("Move"), Vector2::zero);
    EXPECT_FALSE(Input::GetJoystickHeld("Move"));
    // Each component is limited to the range -1 to 1, so -2 reads as -1.
    ScriptedInput::SetJoystick("Move", {0.5f, -2.0f});
    EXPECT_EQ(Input::GetJoystick("Move"), Vector2::zero);
    Frame();
    EXPECT_EQ(Input::GetJoystick("Move"), Vector2(0.5f, -1.0f));
    EXPECT_TRUE(Input::GetJoystickHeld("Move"));
    ScriptedInput::ReleaseJoystick("Move");
    Frame();
    EXPECT_EQ(Input::GetJoystick("Move"), Vector2::zero);
    EXPECT_FALSE(Input::GetJoystickHeld("Move"));
    // Called on Input directly, this skips the script queue, and the value also stays through the
    // next frame.
    Input::SetJoystick("Aim", {0, 1}, true);
    EXPECT_EQ(Input::GetJoystick("Aim"), Vector2(0, 1)) << "the UI control's value counts at once";
    Frame();
    EXPECT_EQ(Input::GetJoystick("Aim"), Vector2(0, 1));
    // Unlike axes and buttons, a joystick name not set before reads as zero without a log entry.
    EXPECT_EQ(log.entries().size(), 0u);
}

TEST_F(InputTest, AnyKeyCursorAndReset) {
    Frame();
    EXPECT_FALSE(Input::anyKey());
    ScriptedInput::PressMouse(1);
    Frame();
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    Frame();
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    Input::cursor.lockState = CursorLockMode::Locked;
    Input::cursor.visible = false;
    // No ReleaseKey follows, so only the reset can clear D and the axis it feeds.
    ScriptedInput::PressKey(KeyCode::D);
    Frame();
    Input::Reset();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::cursor.lockState, CursorLockMode::None);
    EXPECT_TRUE(Input::cursor.visible);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::D)) << "nothing pending survives a reset";
}
