// The pointers of a window reach the elements under them: clicks, presses, drags past the threshold, sliders
// and the joystick following the finger, topmost first, through canvas groups as they allow. Driven through the
// scripted input, which the window feeds. The screen is the canvas's 720 x 1280 reference, so that a canvas unit
// is a pixel and an element at (x, y) is under the pointer at (360 + x, 640 + y).
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

/// Writes down the pointer events its object gets.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    // Each entry ends in a space, so the strings the tests expect do too. The order of the entries
    // is the order in which the events arrived.
    ENGINE_COMPONENT(Recorder, Behaviour)
public:
    void OnPointerDown(const PointerEventData&) override { events += "down "; }
    void OnPointerUp(const PointerEventData&) override { events += "up "; }
    void OnBeginDrag(const PointerEventData&) override { events += "begin "; }
    // Just the horizontal step since the last event is written, cut to a whole number.
    void OnDrag(const PointerEventData& data) override { events += "drag(" + std::to_string(int(data.delta.x)) + ") "; }
    void OnEndDrag(const PointerEventData&) override { events += "end "; }
    std::string events;
};

class PointerRouterTest : public RuntimeTest {
protected:
    // The input is cleared first, so that no button or touch held by an earlier test leaks in.
    // Installing the router is what makes the pointers reach the elements; the headless test below
    // shows taps going nowhere without it.
    void SetUp() override {
        RuntimeTest::SetUp();
        Input::Reset();
        // This still names the engine's Screen although the fixture has a function called Screen,
        // because lookup in front of :: passes over functions.
        Screen::SetResolution(720, 1280);
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        PointerRouter::Install();
    }
    // With a parent given, `at` is local to that parent and no longer a canvas position. Elements
    // made later lie over their earlier siblings, so the order of the calls decides which one is
    // topmost.
    SceneObject* At(const char* name, Vector2 at, Transform* parent = nullptr) {
        SceneObject* go = SceneObject::Create(name, parent ? parent : canvas->transform());
        go->transform()->setLocalPosition(Vector3(at.x, at.y, 0));
        return go;
    }
    // The listener keeps the pointer and not a copy of the count, so the caller's int must outlive
    // every click the button can get.
    Button* ButtonAt(Vector2 at, int* clicks, Transform* parent = nullptr) {
        auto* button = At("Button", at, parent)->AddComponent<Button>();
        button->onClick.Add(button, [clicks] { ++*clicks; });
        return button;
    }
    /// The mouse (or, with a finger id, a finger) at the canvas position `at`, then a frame.
    static Vector2 Screen(Vector2 at) { return {360 + at.x, 640 + at.y}; }
    // The position is set before the button goes down, so the press lands at `at` and not where
    // the mouse was last. The button stays down until Release.
    void Press(Vector2 at) {
        ScriptedInput::SetMousePosition(Screen(at));
        ScriptedInput::PressMouse(0);
        Frames(1);
    }
    void MoveTo(Vector2 at) {
        ScriptedInput::SetMousePosition(Screen(at));
        Frames(1);
    }
    // The move and the lift fall into the same frame, so the pointer is let go at `at` without a
    // MoveTo before it.
    void Release(Vector2 at) {
        ScriptedInput::SetMousePosition(Screen(at));
        ScriptedInput::ReleaseMouse(0);
        Frames(1);
    }
    // Takes two frames, one for the press and one for the release.
    void Tap(Vector2 at) {
        Press(at);
        Release(at);
    }

    // The default parent in At, so a test that resets the runtime has to set it to a new canvas
    // before placing elements.
    SceneObject* canvas = nullptr;
};

TEST_F(PointerRouterTest, ATapOnAButtonClicksItAndAPressTakenOffItDoesNot) {
    int clicks = 0;
    // The plate reaches 75 to each side and 25 up and down, from (25, 175) to (175, 225). The tap
    // at (170, 180) is just inside it, while the one at (180, 200) is 5 units too far right.
    ButtonAt({100, 200}, &clicks)->size = Vector2(150, 50);
    Tap({100 + 70, 200 - 20});
    EXPECT_EQ(clicks, 1);
    Tap({100 + 80, 200});
    EXPECT_EQ(clicks, 1) << "beside the plate";
    Press({100, 200});
    MoveTo({300, 200});
    Release({300, 200});
    EXPECT_EQ(clicks, 1) << "let go away from the button";
    Press({300, 200});
    Release({100, 200});
    EXPECT_EQ(clicks, 1) << "went down elsewhere";
    // A quick click between two frames is a click too.
    ScriptedInput::SetMousePosition(Screen({100, 200}));
    ScriptedInput::PressMouse(0);
    ScriptedInput::ReleaseMouse(0);
    Frames(1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerRouterTest, TheTopmostElementTakesThePointerAndGroupsDecideWhatPointersSee) {
    SceneObject* back = At("Back", {0, 0});
    // The back covers the screen, so a tap that misses the button must land on it; the button is
    // made after it and therefore lies on top. A tap without movement brings a down and an up but
    // no drag.
    back->AddComponent<Image>()->fillScreen = true;
    auto* underneath = back->AddComponent<Recorder>();
    int clicks = 0;
    ButtonAt({0, 0}, &clicks);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(underneath->events, "") << "the button lies over the back";
    Tap({0, 400});
    EXPECT_EQ(underneath->events, "down up ");

    // A hidden panel over everything, its group letting pointers through.
    SceneObject* panel = At("Panel", {0, 0});
    // Made last, the panel lies over the button. With alpha 0 in both cases, the taps show that
    // blocksRaycasts alone decides whether it takes the pointer, and that being invisible does
    // not.
    panel->AddComponent<Image>()->fillScreen = true;
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 2);
    group->blocksRaycasts = true;
    Tap({0, 0});
    EXPECT_EQ(clicks, 2) << "the panel takes the pointer, though it is not seen";
    EXPECT_EQ(PointerRouter::ElementAt(Screen({0, 0})), panel);

    // A group that is not interactable leaves its controls alone.
    group->blocksRaycasts = false;
    // The panel has to let pointers through again first, or it would stop the tap and the box's
    // own group would not be tested.
    SceneObject* box = At("Box", {0, -300});
    box->AddComponent<CanvasGroup>()->interactable = false;
    int boxed = 0;
    // Position zero inside the box is (0, -300) on the canvas, which is where the tap goes.
    ButtonAt({0, 0}, &boxed, box->transform());
    Tap({0, -300});
    EXPECT_EQ(boxed, 0);
}

TEST_F(PointerRouterTest, ADragBeginsPastTheThresholdAndEndsWithThePointer) {
    SceneObject* view = At("View", {0, 0});
    auto* scroll = view->AddComponent<ScrollRect>();
    // Just the width scrolls here: 800 of content in a viewport of 400 leaves 400 units of travel.
    scroll->vertical = false;
    scroll->viewportSize = Vector2(400, 200);
    scroll->contentSize = Vector2(800, 200);
    auto* record = view->AddComponent<Recorder>();
    Press({0, 0});
    // A move of 6 units is still below the threshold, so no drag begins.
    MoveTo({6, 0});
    EXPECT_EQ(record->events, "down ");
    // The drag begins here, and its first step is counted from the last position, 6, and not from
    // the press at 0: -20 - 6 = -26. With the next 100 units that makes 126 of the 400 units of
    // travel.
    MoveTo({-20, 0});
    EXPECT_EQ(record->events, "down begin drag(-26) ");
    MoveTo({-120, 0});
    Release({-120, 0});
    EXPECT_EQ(record->events, "down begin drag(-26) drag(-100) up end ");
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 126.0f / 400.0f, 1e-5f) << "the content follows the finger";

    // A button in the view: a drag of the view that went down on it is no click, even let go over it.
    scroll->setHorizontalNormalizedPosition(0);
    int clicks = 0;
    // Children of the view are placed from the content's left end, and the viewport's left edge is
    // at -200, so 250 - 200 = 50.
    ButtonAt({250, 0}, &clicks, view->transform());  // shown at 50, the content's left end at the viewport's
    Press({50, 0});
    // The button moves 50 units with the finger, so the pointer is still over it when let go. The
    // click is withheld because the press became a drag, and the tap afterwards shows that the
    // button works at its new place.
    MoveTo({0, 0});
    Release({0, 0});
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 50.0f / 400.0f, 1e-5f);
    EXPECT_EQ(clicks, 0);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouterTest, ContentOutsideItsScrollViewIsNotUnderThePointer) {
    SceneObject* view = At("View", {0, 0});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    scroll->viewportSize = Vector2(400, 200);
    scroll->contentSize = Vector2(1200, 200);
    int clicks = 0;
    ButtonAt({1000, 0}, &clicks, view->transform());  // the content's far end, off to the right
    // The button shows at 1000 - 200 = 800, while the viewport ends at 200. Tapping exactly there
    // must still miss it, because content outside the viewport takes no pointers.
    Tap({1000 - 200, 0});
    EXPECT_EQ(clicks, 0);
    scroll->setHorizontalNormalizedPosition(1.0f);  // 800 units along: the button shows at 0
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouterTest, SlidersFollowThePointerAlongTheirTrack) {
    auto* slider = At("Slider", {0, 100})->AddComponent<Slider>();
    slider->maxValue = 10;
    // The track is 240 units wide and starts at -120, so 60 units along it are a quarter: 2.5 of
    // 10.
    Press({-120 + 60, 100});
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    // The pointer is now off the track in both directions, but the slider took the press and keeps
    // following until the release.
    MoveTo({500, 300});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "clamped at the end, wherever the finger goes";
    Release({500, 300});
    slider->interactable = false;
    // The left end of the track would set the value to 0, so an unchanged 10 shows that the tap
    // was refused.
    Tap({-120, 100});
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
}

TEST_F(PointerRouterTest, TheJoystickIsDeflectedByThePointerAndLetGoWithIt) {
    auto* stick = At("Move", {-200, -300})->AddComponent<OnScreenJoystick>();
    stick->joystickName = "Move";
    // Full deflection is at 66 units, so 33 to the right give 33 / 66 = 0.5.
    Press({-200 + 33, -300});  // full deflection at 60 % of the 110 radius
    EXPECT_EQ(Input::GetJoystick("Move"), Vector2(0.5f, 0));
    EXPECT_TRUE(Input::GetJoystickHeld("Move"));
    MoveTo({-200, -300 - 200});
    EXPECT_EQ(Input::GetJoystick("Move"), Vector2(0, -1)) << "down, however far the finger goes";
    Release({-200, -500});
    EXPECT_EQ(Input::GetJoystick("Move"), Vector2::zero);
    EXPECT_FALSE(Input::GetJoystickHeld("Move"));
    // 120 units from the centre is past the radius of 110, so this press does not take hold of the
    // stick.
    Press({-200 + 120, -300});
    EXPECT_FALSE(Input::GetJoystickHeld("Move")) << "outside the ring";
}

TEST_F(PointerRouterTest, EachFingerIsAPointer) {
    auto* stick = At("Move", {-200, -300})->AddComponent<OnScreenJoystick>();
    stick->joystickName = "Move";
    int clicks = 0;
    ButtonAt({200, -300}, &clicks);
    // The first finger stays down at full deflection while the second taps the button, so the two
    // must be tracked apart for both results to hold. The ids are arbitrary and need not start at
    // 0.
    ScriptedInput::BeginTouch(3, Screen({-200 + 66, -300}));
    Frames(1);
    ScriptedInput::BeginTouch(4, Screen({200, -300}));
    Frames(1);
    ScriptedInput::EndTouch(4);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Input::GetJoystick("Move"), Vector2(1, 0)) << "the first finger still steers";
    ScriptedInput::EndTouch(3);
    Frames(1);
    EXPECT_FALSE(Input::GetJoystickHeld("Move"));
}

TEST_F(PointerRouterTest, HeadlessNothingIsRoutedUntilInstalled) {
    Runtime::Reset();  // the router stays off until installed again
    // The new canvas goes into the member because ButtonAt places the button under it.
    canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    int clicks = 0;
    ButtonAt({0, 0}, &clicks);
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(PointerRouter::installed());
}

TEST_F(PointerRouterTest, TheJoystickAnswersToItsAxesWhileNoFingerHoldsIt) {
    auto* stick = At("Move", {-200, -300})->AddComponent<OnScreenJoystick>();
    stick->joystickName = "Move";
    stick->horizontalAxis = "Horizontal";
    stick->verticalAxis = "Vertical";
    ScriptedInput::PressKey(KeyCode::RightArrow);
    ScriptedInput::PressKey(KeyCode::W);
    Frames(1);
    // Two keys give 1 on both axes; the pair is not shortened to length 1.
    EXPECT_EQ(Input::GetJoystick("Move"), Vector2(1, 1));
    EXPECT_TRUE(Input::GetJoystickHeld("Move"));
    ScriptedInput::ReleaseKey(KeyCode::W);
    Frames(1);
    EXPECT_EQ(Input::GetJoystick("Move"), Vector2(1, 0));
    // The right arrow is still down, so the finger and the key ask for opposite directions here.
    // The two further frames make sure that the key does not take the stick back while the finger
    // holds it.
    Press({-200 - 66, -300});
    EXPECT_EQ(Input::GetJoystick("Move"), Vector2(-1, 0)) << "a finger on the knob wins over the keys";
    Frames(2);
    EXPECT_EQ(Input::GetJoystick("Move"), Vector2(-1, 0));
    Release({-200 - 66, -300});
    // The finger went up first, with the key still held for that frame. The stick must let go once
    // the key is up as well, and stay so in the frame after.
    ScriptedInput::ReleaseKey(KeyCode::RightArrow);
    Frames(1);
    EXPECT_FALSE(Input::GetJoystickHeld("Move"));
    Frames(1);
    EXPECT_FALSE(Input::GetJoystickHeld("Move")) << "no keys, no finger: let go";
}

TEST_F(PointerRouterTest, AButtonIsTappedByItsInputButton) {
    int clicks = 0;
    Button* drop = ButtonAt({0, 0}, &clicks);
    drop->inputButton = "Jump";
    ScriptedInput::PressKey(KeyCode::Space);
    // Holding the key for three frames must not click three times; the click belongs to the press
    // and not to the held state.
    Frames(3);
    ScriptedInput::ReleaseKey(KeyCode::Space);
    Frames(1);
    EXPECT_EQ(clicks, 1) << "once a press";
    drop->interactable = false;
    ScriptedInput::PressKey(KeyCode::Space);
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouterTest, ATapOnAToggleFlipsIt) {
    auto* toggle = At("Toggle", {0, 0})->AddComponent<Toggle>();
    // A toggle starts on, so the first tap turns it off and the second turns it on again.
    Tap({10, 10});
    EXPECT_FALSE(toggle->isOn());
    Tap({10, 10});
    EXPECT_TRUE(toggle->isOn());
}

}  // namespace
