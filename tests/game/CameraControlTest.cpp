/*
 * Drives the camera and rotation scripts with scripted mouse, touch and drag input on a fixed
 * frame time and compares the resulting angles and positions. For the main view, the pointer state
 * and the drag events are separate inputs: Press, MoveTo and Lift feed both, or only the pointer
 * when the finger is off the surface. HandRotCam adds up the turn in savemove, and the frames run
 * after each input apply it. CamLook, RotateCam, SmoothRot, the billboard and the swipe test are
 * checked in small scenes of their own.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Slider.h"
#include "game/CamLook.h"
#include "game/HandRotCam.h"
#include "game/MeboRot.h"
#include "game/PanDragCam.h"
#include "game/PanTest.h"
#include "game/RotateCam.h"
#include "game/SmoothRot.h"
#include "game/lookAtCam.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

// Turns the scripts' rates per second into the step expected from one frame.
constexpr float kFrame = 1.0f / 60.0f;

// Signed yaw of a transform in (-180, 180].
float Yaw(const Transform* t) {
    float y = t->eulerAngles().y;
    // 350 becomes -10 while 180 stays 180, so a small turn to the left compares as a small
    // negative number.
    return y > 180.0f ? y - 360.0f : y;
}

// Input state is global, so it is reset on both sides of each test; otherwise a button left
// pressed would carry over into the next one.
class CameraControlTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        GameTest::TearDown();
    }

    /// The view pivot with its control, and the drag surface wired to it.
    HandRotCam* MakeView(Slider* slider = nullptr) {
        SceneObject* pivot = SceneObject::Create("CamPivot");
        // The stored speed is read when the view starts, so the slider has to be assigned before
        // the pivot is activated.
        pivot->SetActive(false);
        auto* view = pivot->AddComponent<HandRotCam>();
        view->SpeedSlider = slider;
        pivot->SetActive(true);
        surface = SceneObject::Create("DragSurface");
        surface->AddComponent<PanDragCam>()->HRC = view;
        // Lets the new components run once, so that callers get a view that has already taken its
        // speed.
        Frames(1);
        return view;
    }

    /// Finger down at `from` on the drag surface (it turns the view only while `onSurface`).
    void Press(Vector2 from, bool onSurface = true) {
        // The position is set before the button goes down, so the press is seen at `from` and not
        // where the pointer was last.
        ScriptedInput::SetMousePosition(from);
        ScriptedInput::PressMouse(0);
        if (onSurface) PointerEvents::BeginDrag(surface, {from, Vector2::zero});
    }
    void MoveTo(Vector2 to, bool onSurface = true) {
        ScriptedInput::SetMousePosition(to);
        if (onSurface) PointerEvents::Drag(surface, {to, Vector2::zero});
    }
    void Lift(bool onSurface = true) {
        ScriptedInput::ReleaseMouse(0);
        if (onSurface) PointerEvents::EndDrag(surface, {Vector2::zero, Vector2::zero});
    }

    // Belongs to the latest MakeView; Press, MoveTo and Lift need it unless they are called with
    // `onSurface` false.
    SceneObject* surface = nullptr;
};

TEST_F(CameraControlTest, StoredSpeedAboveFortyIsTakenAndAnythingElseIsReplacedBySceneSpeed) {
    struct Case {
        const char* name;
        bool stored;
        float value;
        float expected;
    };
    // The limit is exclusive, so 40 itself is replaced by the scene's 100. 900 is accepted but cut
    // to the slider's maximum, and the view takes the cut value.
    const Case cases[] = {
        {"absent", false, 0.0f, 100.0f},
        {"exactly 40", true, 40.0f, 100.0f},
        {"40.5", true, 40.5f, 40.5f},
        {"beyond the slider's range", true, 900.0f, 300.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round may have written the scene's speed to the store, which would spoil
        // the "absent" case.
        Prefs::DeleteAll();
        if (c.stored) Prefs::SetFloat("camspeed", c.value);
        auto* slider = SceneObject::Create("Speed")->AddComponent<Slider>();
        // The range has to be in place before MakeView puts the stored speed on the slider,
        // because it decides what 900 becomes.
        slider->minValue = 10.0f;
        slider->maxValue = 300.0f;
        HandRotCam* view = MakeView(slider);
        EXPECT_FLOAT_EQ(view->normalspeed, c.expected);
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
        // A missing or rejected value is also written over in the store, so the next start finds
        // 100.
        if (!c.stored || c.value <= 40.0f) {
            EXPECT_FLOAT_EQ(Prefs::GetFloat("camspeed"), 100.0f);
        }
        Object::DestroyImmediate(view->sceneObject());
    }
}

TEST_F(CameraControlTest, SpeedSliderMoveSurvivesARestart) {
    auto* slider = SceneObject::Create("Speed")->AddComponent<Slider>();
    slider->maxValue = 300.0f;
    HandRotCam* view = MakeView(slider);
    slider->setValue(180.0f);
    EXPECT_FLOAT_EQ(view->normalspeed, 180.0f);

    Runtime::Reset();
    // Reads the preferences again from where they are stored, so 180 comes back only if moving the
    // slider really saved it.
    Prefs::Reload();
    auto* again = SceneObject::Create("Speed")->AddComponent<Slider>();
    again->maxValue = 300.0f;
    HandRotCam* restarted = MakeView(again);
    EXPECT_FLOAT_EQ(restarted->normalspeed, 180.0f);
    EXPECT_FLOAT_EQ(again->value(), 180.0f);

    Runtime::Reset();
    HandRotCam* withoutSlider = MakeView();
    EXPECT_FLOAT_EQ(withoutSlider->normalspeed, 100.0f) << "no slider: the store is not read";
}

// While the finger is held away from the press point the view keeps turning, faster the further
// away it is. Releasing it starts a glide that slows to a stop.
TEST_F(CameraControlTest, HorizontalDragTurnsTheViewAndGlidesAfterRelease) {
    HandRotCam* view = MakeView();
    Transform* pivot = view->transform();
    Press({960, 540});
    Frames(1);
    // The pointer 192 px right of the press: a tenth of the screen, 192 px away, so 0.32 degrees a frame.
    MoveTo({1152, 540});
    // 192 px is 0.1 of the 1920 px width, and 0.1 x 192 = 19.2 degrees per second, or 0.32 in a
    // frame. Ten frames with the pointer held still add up to 3.2.
    Frames(10);
    EXPECT_NEAR(view->savemove, 3.2f, 1e-3f);
    EXPECT_NEAR(Yaw(pivot), 3.2f, 1e-3f);

    Lift();
    Frames(150);  // the glide lasts two seconds: at most 10 degrees per second x 2 s x 2 s / 2
    // The glide's speed falls evenly from 20 degrees per second to 0 over 120 frames. Summed frame
    // by frame that is 20 x 119 / 120 = 19.83, a little under the exact 20.
    EXPECT_NEAR(Yaw(pivot), 3.2f + 19.83f, 0.2f);
    float settled = Yaw(pivot);
    Frames(30);
    EXPECT_FLOAT_EQ(Yaw(pivot), settled) << "the glide has ended";

    Press({960, 540});
    // 500 px up and nothing across, so only a script that mixed in the vertical distance would
    // move the yaw.
    MoveTo({960, 1040});
    Frames(30);
    EXPECT_FLOAT_EQ(Yaw(pivot), settled) << "a vertical swipe turns nothing";
    Lift();
    Frames(60);
    EXPECT_FLOAT_EQ(Yaw(pivot), settled) << "and leaves no glide";
}

TEST_F(CameraControlTest, PointerMovementOffTheDragSurfaceDoesNotTurnTheView) {
    HandRotCam* view = MakeView();
    // The button and position change as in a real drag, but no drag events reach the surface, and
    // those are what allow the view to turn.
    Press({960, 540}, false);
    MoveTo({1900, 540}, false);
    Frames(20);
    Lift(false);
    Frames(20);
    EXPECT_FLOAT_EQ(view->savemove, 0.0f);
    EXPECT_EQ(view->transform()->rotation(), Quaternion::identity);
}

TEST_F(CameraControlTest, DragPastTheStopHoldsAtNinetyWithNoGlide) {
    HandRotCam* view = MakeView();
    Press({0, 540});
    Frames(1);
    MoveTo({1920, 540});  // 32 degrees a frame
    // At 32 degrees a frame the third frame would reach 96, so the stop at 90 is met inside these
    // four.
    Frames(4);
    EXPECT_FLOAT_EQ(view->savemove, 90.0f);
    // Nothing is left to glide with, so releasing at the stop cannot push against it or swing
    // back.
    EXPECT_FLOAT_EQ(view->reduce, 0.0f);
    Lift();
    Frames(60);
    EXPECT_FLOAT_EQ(view->savemove, 90.0f);
    EXPECT_NEAR(Yaw(view->transform()), 90.0f, 1e-3f);
}

// Rest has a detent: a turn that comes near 0 is set to exactly 0, once per press. Without that
// limit, a slow drag would be caught there on every frame and could never get past.
TEST_F(CameraControlTest, PassingTheRestDirectionSnapsOncePerPress) {
    HandRotCam* view = MakeView();
    view->savemove = 5.0f;
    Press({960, 540});
    Frames(1);
    // 96 px is 0.05 of the width, and 0.05 x 96 / 60 = 0.08.
    MoveTo({864, 540});  // -0.08 degrees a frame
    int snapped = 0;
    // 120 frames of 0.08 are 9.6 degrees of travel: at most 5 to reach rest and over 4 beyond it.
    // An exact 0 can only come from the detent, so counting those frames counts the snaps.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        if (view->savemove == 0.0f) ++snapped;
    }
    EXPECT_EQ(snapped, 1);
    EXPECT_LT(view->savemove, -3.0f) << "the second pass in the same touch does not snap";
    Lift();
    Frames(1);

    // Close enough to rest for the detent, which a new press has armed again. Press and release
    // fall in the same frame, so there is no drag distance at all.
    view->savemove = 0.5f;
    Press({960, 540});
    Lift();
    Frames(1);
    EXPECT_FLOAT_EQ(view->savemove, 0.0f) << "a tap re-applies the turn, which fires the detent";
    EXPECT_FLOAT_EQ(view->angle, 0.0f) << "and leaves no glide";
}

TEST_F(CameraControlTest, GlanceSwingsOutAndBackAndSuspendsTheViewUntilTheNextPress) {
    SceneObject* rest = SceneObject::Create("Rest");
    SceneObject* aside = SceneObject::Create("Aside");
    aside->transform()->setRotation(Quaternion::Euler(0, 60, 0));
    HandRotCam* view = MakeView();
    // Gives the view a turn that the glance must discard; otherwise the drag at the end would
    // start from 30.
    view->savemove = 30.0f;
    SceneObject* pivot = view->sceneObject();
    // The glance component is added to the same pivot, which is inactive while its two rotations
    // and the view are assigned.
    pivot->SetActive(false);
    auto* glance = pivot->AddComponent<RotateCam>();
    glance->ra = rest->transform();
    glance->rb = aside->transform();
    glance->HRC = view;
    pivot->SetActive(true);
    Frames(1);

    // Clearing Skey stops the view from writing the rotation that the glance is now driving, and
    // savemove goes to 0 to match the rest direction it returns to.
    glance->rot();
    EXPECT_FALSE(view->Skey);
    EXPECT_FLOAT_EQ(view->savemove, 0.0f);
    Runtime::RunFor(0.49f, kFrame);
    float out = Yaw(pivot->transform());
    EXPECT_GT(out, 5.0f) << "swung towards the second rotation";
    // About 1.6 s have passed since the start, by which time the swing has to be over and exactly
    // at rest.
    Runtime::RunFor(1.1f, kFrame);
    EXPECT_EQ(pivot->transform()->rotation(), rest->transform()->rotation()) << "and back at rest";

    // The press sets Skey again and hands the pivot back to the view.
    Press({960, 540});
    Frames(1);
    EXPECT_TRUE(view->Skey);
    MoveTo({1152, 540});
    Frames(1);
    EXPECT_NEAR(Yaw(pivot->transform()), 0.32f, 1e-3f) << "the next drag starts from the rest direction";
}

// Puts the orbit camera 10 units in front of the pivot and 2 above it, looking back at it with a
// yaw of 180. CamLook takes its start and its two stops from this pose, so the pose is set before
// the object is activated.
class CamLookTest : public CameraControlTest {
protected:
    void SetUp() override {
        CameraControlTest::SetUp();
        pivot = SceneObject::Create("Pivot")->transform();
        SceneObject* go = SceneObject::Create("OrbitCam");
        go->transform()->SetPositionAndRotation(Vector3(0, 2, 10), Quaternion::Euler(0, 180, 0));
        go->SetActive(false);
        look = go->AddComponent<CamLook>();
        look->trans = pivot;
        go->SetActive(true);
        cam = go->transform();
        Frames(2);
    }
    Transform* pivot = nullptr;
    Transform* cam = nullptr;
    CamLook* look = nullptr;
};

// Turning (0, 2, 10) by 90 degrees about the pivot's vertical axis gives x = 10 or -10 with z = 0;
// height and distance stay the same.
TEST_F(CamLookTest, StopsSitAQuarterTurnToEitherSide) {
    EXPECT_EQ(look->setpos0, Vector3(0, 2, 10));
    EXPECT_EQ(look->setpos, Vector3(10, 2, 0));
    EXPECT_EQ(look->setpos2, Vector3(-10, 2, 0));
}

// The allowed yaws run from 90 to 270 with the start, 180, in the middle. 45 is nearer to 90 and
// 300 nearer to 270, and at either stop the camera faces the pivot.
TEST_F(CamLookTest, YawOutsideTheHalfCircleJumpsToTheNearerStopAndZeroIsLeftAlone) {
    struct Case {
        float yaw;
        Vector3 position;
        float expectedYaw;
    };
    const Case cases[] = {
        {45.0f, Vector3(-10, 2, 0), 90.0f},
        {300.0f, Vector3(10, 2, 0), 270.0f},
        {0.0f, Vector3(1, 1, 1), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        // (1, 1, 1) is off the orbit, so a position still equal to it shows that the script left
        // the camera alone.
        cam->SetPositionAndRotation(Vector3(1, 1, 1), Quaternion::Euler(0, c.yaw, 0));
        Frames(1);
        EXPECT_EQ(cam->position(), c.position);
        EXPECT_NEAR(cam->eulerAngles().y, c.expectedYaw, 1e-3f);
    }
}

TEST_F(CamLookTest, ReleaseInTheCentreBandReturnsToTheStartAndDragsOrbitThePivot) {
    // Two degrees from the start and with no button held, which counts as a release in the centre
    // band.
    cam->SetPositionAndRotation(Vector3(0.5f, 2, 9.9f), Quaternion::Euler(0, 178, 0));
    Frames(1);
    EXPECT_EQ(cam->position(), Vector3(0, 2, 10));
    EXPECT_NEAR(cam->eulerAngles().y, 180.0f, 1e-3f);

    // The pointer is placed a frame before the press, so the first movement measured during the
    // drag is the intended 50 px and not the jump to this point.
    ScriptedInput::SetMousePosition({500, 300});
    Frames(1);
    ScriptedInput::PressMouse(0);
    Frames(1);
    ScriptedInput::SetMousePosition({550, 300});  // "Mouse X" = 5: 50 degrees in the centre band
    Frames(1);
    EXPECT_NEAR(cam->eulerAngles().y, 230.0f, 1e-2f);
    EXPECT_NEAR(Vector3::Distance(cam->position(), Vector3(0, 2, 0)), 10.0f, 1e-3f) << "it circles the pivot";
    // One pixel counts as 0.1, and outside the band it is scaled by 100 and the frame time: 0.1 x
    // 100 / 60, about 0.17 degrees. The centre band has no frame time in it and turns 10 degrees
    // per unit.
    ScriptedInput::SetMousePosition({551, 300});  // "Mouse X" = 0.1, outside the band: 10 degrees a second
    Frames(1);
    EXPECT_NEAR(cam->eulerAngles().y, 230.0f + 0.1f * kFrame * 100.0f, 1e-2f);
    ScriptedInput::ReleaseMouse(0);
    Frames(200);
    float settled = cam->eulerAngles().y;
    EXPECT_GT(settled, 231.0f) << "it glides on after release";
    Frames(60);
    EXPECT_FLOAT_EQ(cam->eulerAngles().y, settled) << "and the glide ends without creeping back";
}

TEST_F(CameraControlTest, SmoothFollowIsUnclampedAndOvershootsLate) {
    SceneObject* rig = SceneObject::Create("Rig");
    rig->transform()->setRotation(Quaternion::Euler(0, 90, 0));
    SceneObject* follower = SceneObject::Create("Follower");
    follower->SetActive(false);
    follower->AddComponent<SmoothRot>()->RigTran = rig->transform();
    follower->SetActive(true);
    Frames(1);
    // The blend factor grows with game time and is close to 0 on the first frame, so hardly any of
    // the 90 degrees is covered.
    EXPECT_LT(Quaternion::Angle(follower->transform()->rotation(), Quaternion::identity), 1.0f);
    // 1000 frames of 0.25 s, which also bring the clock past the 200 s that the last check needs.
    Runtime::RunFor(250.0f, 0.25f);
    EXPECT_NEAR(Quaternion::Angle(follower->transform()->rotation(), rig->transform()->rotation()), 0.0f, 0.05f);

    // Past 200 s of game time the factor exceeds 2: a difference grows from frame to frame.
    follower->transform()->setRotation(Quaternion::Euler(0, 89, 0));
    Frames(1, 0.25f);
    // A factor f leaves (1 - f) of the difference. Above 2 that is less than -1, so the follower
    // lands on the far side of the target, further away than the 1 degree it started from.
    EXPECT_GT(Quaternion::Angle(follower->transform()->rotation(), rig->transform()->rotation()), 1.2f);
}

TEST_F(CameraControlTest, PointerLookTurnsAwayFromThePointerPoint) {
    auto* look = SceneObject::Create("Looker")->AddComponent<MeboRot>();
    ScriptedInput::SetMousePosition({0, 0});
    Frames(1);
    EXPECT_EQ(look->offset, Vector3(0, 0, -29.06f));
    EXPECT_EQ(look->transform()->forward(), Vector3(0, 0, -1));
}

Camera* MakeMainCamera(Vector3 position) {
    SceneObject* go = SceneObject::Create("Main Camera");
    // The scripts under test are not handed a camera; the tag marks this one as the main camera
    // for them.
    go->setTag("MainCamera");
    go->transform()->setPosition(position);
    return go->AddComponent<Camera>();
}

TEST_F(CameraControlTest, BillboardKeepsFacingTheMainCamera) {
    Camera* cam = MakeMainCamera(Vector3(0, 0, -10));
    auto* board = SceneObject::Create("Label")->AddComponent<lookAtCam>();
    Frames(1);
    EXPECT_EQ(board->transform()->forward(), Vector3(0, 0, -1));
    cam->transform()->setPosition(Vector3(10, 0, 0));
    Frames(1);
    EXPECT_EQ(board->transform()->forward(), Vector3(1, 0, 0));

    Object::DestroyImmediate(cam->sceneObject());
    Frames(1);
    EXPECT_EQ(board->transform()->forward(), Vector3(1, 0, 0)) << "a billboard without its camera stays put";
}

TEST_F(CameraControlTest, SwipeDirectionIsHorizontalOnlyWhenItMovedFurtherAcross) {
    auto* test = SceneObject::Create("PanTest")->AddComponent<PanTest>();
    using D = gDefine::Direction;
    struct Case {
        Vector2 from, to;
        D expected;
    };
    // The last two cases move 50 both across and up or down: a tie counts as vertical.
    const Case cases[] = {
        {{100, 100}, {20, 130}, D::Left},  {{100, 100}, {180, 70}, D::Right}, {{100, 100}, {130, 20}, D::Down},
        {{100, 100}, {70, 180}, D::Up},    {{100, 100}, {150, 150}, D::Up},   {{100, 100}, {50, 50}, D::Down},
    };
    for (const Case& c : cases) {
        // HandDirection is called here without a touch, so the start position that a touch would
        // have recorded is set by hand.
        test->m_screenPos = c.from;
        EXPECT_EQ(test->HandDirection(c.from, c.to), c.expected) << c.to.x << "," << c.to.y;
    }
}

TEST_F(CameraControlTest, TouchTestLogsOneFingerSwipesAndMovesTheCameraWithTwo) {
    Camera* cam = MakeMainCamera(Vector3::zero);
    SceneObject::Create("PanTest")->AddComponent<PanTest>();
    LogCapture log;
    ScriptedInput::BeginTouch(0, {500, 500});
    Frames(1);
    // 200 to the left and only 20 up, so the swipe is clearly horizontal.
    ScriptedInput::MoveTouch(0, {300, 520});
    Frames(1);
    ScriptedInput::EndTouch(0);
    Frames(1);
    std::vector<std::string> lines;
    for (const auto& e : log.entries()) lines.push_back(e.message);
    // Compares the whole log, so an extra "Moved" or a second direction would fail as well as a
    // missing one.
    EXPECT_EQ(lines, (std::vector<std::string>{"Began", "Moved", "Ended", "mDirection: Left"}));

    ScriptedInput::BeginTouch(1, {400, 400});
    ScriptedInput::BeginTouch(2, {600, 600});
    Frames(1);
    ScriptedInput::MoveTouch(1, {390, 390});
    ScriptedInput::MoveTouch(2, {630, 630});  // spread: the upper right finger moved 30 across and 30 up
    Frames(1);
    // The finger's 30 across and 30 up add up to 60 units per second, which makes 1 unit in one
    // frame of 1/60 s.
    EXPECT_NEAR(cam->transform()->position().z, 60.0f * kFrame, 1e-4f);
    ScriptedInput::MoveTouch(1, {400, 400});
    ScriptedInput::MoveTouch(2, {600, 600});  // pinch
    Frames(1);
    // The upper right finger goes back by the same 30 and 30, so the pinch undoes the step
    // exactly.
    EXPECT_NEAR(cam->transform()->position().z, 0.0f, 1e-4f);
}

}  // namespace
