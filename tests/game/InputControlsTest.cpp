/*
 * Drives the touch, joystick, keyboard and mouse controls with simulated input and checks what
 * they do to cameras, bodies and walkers. Scripted input takes effect when a frame runs, so a
 * ScriptedInput call is followed by Frames or RunFor before the result is read. Input state is
 * global, which is why the base fixture resets it before and after its tests. Two derived fixtures
 * build an orbit camera and a walking player, keeping the object inactive until its fields are
 * set.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/PointerEvents.h"
#include "game/ExampleClass.h"
#include "game/GetJoystick.h"
#include "game/GetSpeed.h"
#include "game/MeboInput.h"
#include "game/PlayerController.h"
#include "game/PlayerExample.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

// The frame step behind the expected values; several tolerances below allow for about one frame of
// change.
constexpr float kFrame = 1.0f / 60.0f;

class InputControlsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Input::Reset();
    }
    // Undoes SetUp in reverse order, so a key left held or a locked cursor does not reach the next
    // test.
    void TearDown() override {
        Input::Reset();
        GameTest::TearDown();
    }
};

class OrbitTest : public InputControlsTest {
protected:
    void SetUp() override {
        InputControlsTest::SetUp();
        target = SceneObject::Create("Target")->transform();
        target->setPosition(Vector3(1, 2, 3));
    }
    // Target is set while the object is inactive, because the start angles are taken from the
    // target. The frame at the end puts the camera in its first pose.
    MeboInput* MakeOrbit() {
        SceneObject* go = SceneObject::Create("OrbitCam");
        go->SetActive(false);
        auto* orbit = go->AddComponent<MeboInput>();
        orbit->Target = target;
        go->SetActive(true);
        Frames(1);
        return orbit;
    }
    /// Where the orbit camera must be for its angles and distance.
    void ExpectPose(const MeboInput* orbit) {
        // mY turns about the x axis and mX about the y axis. The camera is then set back along its
        // own view direction: unturned, with a target at (1, 2, 3) and a distance of 2, it stands
        // at (1, 2, 1).
        Quaternion rotation = Quaternion::Euler(orbit->mY, orbit->mX, 0);
        EXPECT_EQ(orbit->transform()->rotation(), rotation);
        Vector3 expected = rotation * Vector3(0, 0, -orbit->Distance) + target->position();
        EXPECT_LT(Vector3::Distance(orbit->transform()->position(), expected), 1e-4f);
    }
    Transform* target = nullptr;
};

TEST_F(OrbitTest, BeforeAnyTouchTheCameraSitsBehindAnUnturnedTarget) {
    MeboInput* orbit = MakeOrbit();
    EXPECT_TRUE(Input::multiTouchEnabled);
    EXPECT_LT(Vector3::Distance(orbit->transform()->position(), Vector3(1, 2, 1)), 1e-5f);
    EXPECT_EQ(orbit->transform()->forward(), Vector3::forward);
}

TEST_F(OrbitTest, OneFingerTurnsYawAcrossAndPitchUpAndDownWithinItsLimits) {
    target->setRotation(Quaternion::Euler(10, 20, 0));
    MeboInput* orbit = MakeOrbit();
    EXPECT_NEAR(orbit->mX, 10.0f, 1e-3f) << "the yaw starts at the target's x angle";
    EXPECT_NEAR(orbit->mY, 20.0f, 1e-3f) << "and the pitch at its y angle";

    // The touch gets a frame of its own, so the next move is measured from (100, 100).
    ScriptedInput::BeginTouch(0, {100, 100});
    Frames(1);
    // Ten pixels make 1 on a mouse axis. The yaw gains 4.8 degrees per unit, 10 + 24 = 34, while
    // the pitch loses 2.4 per unit, 20 - 7.2 = 12.8.
    ScriptedInput::MoveTouch(0, {150, 100});  // "Mouse X" = 5: 24 degrees
    Frames(1);
    EXPECT_NEAR(orbit->mX, 34.0f, 1e-3f);
    EXPECT_NEAR(orbit->mY, 20.0f, 1e-3f);
    ScriptedInput::MoveTouch(0, {150, 130});  // "Mouse Y" = 3: 7.2 degrees down
    Frames(1);
    EXPECT_NEAR(orbit->mX, 34.0f, 1e-3f);
    EXPECT_NEAR(orbit->mY, 12.8f, 1e-3f);
    ExpectPose(orbit);

    // 1000 pixels take 240 degrees off the pitch, and -227.2 stops at 5. The way back adds 240 to
    // that 5, not to the unclamped value, so 245 stops at 180 instead of returning to 12.8.
    ScriptedInput::MoveTouch(0, {150, 1130});
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->mY, 5.0f);
    ScriptedInput::MoveTouch(0, {150, 130});
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->mY, 180.0f);
    ExpectPose(orbit);
}

TEST_F(OrbitTest, TwoFingersStepTheDistanceOncePerMovingFrameWithinItsLimits) {
    MeboInput* orbit = MakeOrbit();
    ScriptedInput::BeginTouch(0, {100, 100});
    ScriptedInput::BeginTouch(1, {200, 100});
    Frames(3);
    EXPECT_FLOAT_EQ(orbit->Distance, 2.0f) << "fingers held still change nothing";

    ScriptedInput::MoveTouch(1, {300, 100});
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->Distance, 1.85f) << "a spread brings the camera nearer by one step";
    // Both fingers move by 10, so the spread stays at 200. Only a growing spread brings the camera
    // nearer; anything else steps it away, 1.85 + 0.15 = 2.
    ScriptedInput::MoveTouch(0, {110, 100});
    ScriptedInput::MoveTouch(1, {310, 100});
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->Distance, 2.0f) << "an unchanged spread counts as a pinch";
    ExpectPose(orbit);

    // The step is 0.15 per frame however far the finger moves. 40 frames could cover 6, more than
    // the whole range from 0.5 to 5, so each loop must end on its limit.
    for (int i = 0; i < 40; ++i) {
        ScriptedInput::MoveTouch(1, {400.0f + 100.0f * i, 100});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(orbit->Distance, 0.5f);
    // The finger was last at 4300, so 4000 is a pinch from the first pass on, and the spread keeps
    // shrinking by 50.
    for (int i = 0; i < 40; ++i) {
        ScriptedInput::MoveTouch(1, {4000.0f - 50.0f * i, 100});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(orbit->Distance, 5.0f);
}

TEST_F(OrbitTest, WithoutATargetNothingMoves) {
    SceneObject* go = SceneObject::Create("OrbitCam");
    go->transform()->setPosition(Vector3(7, 7, 7));
    go->AddComponent<MeboInput>();
    // The drag would turn a camera that has a target; without one it must leave even the position
    // alone.
    ScriptedInput::BeginTouch(0, {100, 100});
    Frames(1);
    ScriptedInput::MoveTouch(0, {300, 100});
    Frames(1);
    EXPECT_EQ(go->transform()->position(), Vector3(7, 7, 7));
}

TEST(MeboInputClampAngle, WrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // At most one turn is added or taken off before the limits apply. -400 becomes -40, and 800
    // becomes 440 rather than 80, which the limit of 720 lets through. -10 is less than a turn, so
    // it is only raised to the minimum of 5.
    const Case cases[] = {
        {-400.0f, -90.0f, 90.0f, -40.0f}, {400.0f, -90.0f, 90.0f, 40.0f}, {800.0f, -360.0f, 720.0f, 440.0f},
        {30.0f, 5.0f, 180.0f, 30.0f},     {-10.0f, 5.0f, 180.0f, 5.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MeboInput::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(InputControlsTest, JoystickFadesAfterReleaseAndShowsFullyWhenTouched) {
    SceneObject* stick = SceneObject::Create("Joystick");
    auto* group = stick->AddComponent<CanvasGroup>();
    auto* fade = stick->AddComponent<GetJoystick>();
    fade->CG = group;
    Frames(30);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "nothing fades before the first touch";

    // The press and release start the fade clock. It falls from 2 by one each second and the
    // opacity is the clock capped at 1: still 1 after one second, 0.5 after one and a half.
    PointerEvents::PointerDown(stick, {});
    PointerEvents::PointerUp(stick, {});
    Runtime::RunFor(1.0f, kFrame);
    EXPECT_NEAR(group->alpha, 1.0f, 0.02f) << "the clock starts at 2, so a second passes at full opacity";
    Runtime::RunFor(0.5f, kFrame);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);

    PointerEvents::PointerDown(stick, {});
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "a touch during the fade restores it at once";
    PointerEvents::PointerUp(stick, {});
    // The fade needs 1.8 s to get from 2 to 0.2, so three seconds are enough for it to come to
    // rest. It moves in frame steps and may pass 0.2 by up to 1/60, which puts the lower bound
    // near 0.183.
    Runtime::RunFor(3.0f, kFrame);
    EXPECT_LE(group->alpha, 0.2f);
    EXPECT_GT(group->alpha, 0.2f - kFrame - 1e-4f) << "it rests at the first value at or below 0.2";
}

TEST_F(InputControlsTest, SpeedProbeLogsTheSquaredSpeed) {
    SceneObject* ball = SceneObject::Create("Ball");
    auto* body = ball->AddComponent<Rigidbody>();
    // Without gravity the velocity stays (3, 0, 4), giving 9 + 16 = 25. No root is taken; the
    // plain speed would be 5.
    body->setUseGravity(false);
    body->setVelocity(Vector3(3, 0, 4));
    auto* probe = SceneObject::Create("Probe")->AddComponent<GetSpeed>();
    probe->RD = body;
    LogCapture log;
    Frames(1);
    EXPECT_NEAR(probe->speed, 25.0f, 1e-3f);
    EXPECT_TRUE(log.Contains("25"));
}

TEST_F(InputControlsTest, JoystickWalkerMovesAtItsSpeedInAnyDeflection) {
    auto* stick = SceneObject::Create("Stick")->AddComponent<OnScreenJoystick>();
    auto* walker = SceneObject::Create("Walker")->AddComponent<PlayerExample>();
    walker->moveSpeed = 3.0f;
    walker->joystick = stick;
    Frames(1);
    EXPECT_EQ(walker->transform()->position(), Vector3::zero) << "a centred joystick stays put";
    // This deflection has length 0.5, so without normalising the walker would cover 1.5 instead of
    // 3. The stick's vertical part drives z, hence 0.3 / 0.4 = 0.75. The tolerance of 0.06 is just
    // over one frame's step of 0.05.
    stick->Drag({0.3f, 0.4f});
    Runtime::RunFor(1.0f, kFrame);
    Vector3 moved = walker->transform()->position();
    EXPECT_NEAR(moved.magnitude(), 3.0f, 0.06f) << "the direction is normalised";
    EXPECT_NEAR(moved.x / moved.z, 0.75f, 1e-3f);
}

TEST_F(InputControlsTest, HorizontalAxisSpinsTheBodyAboutItsLeftAxis) {
    SceneObject* wheel = SceneObject::Create("Wheel");
    auto* body = wheel->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    auto* spin = wheel->AddComponent<ExampleClass>();
    spin->torque = 2.0f;
    // Left is -x, so a positive axis value must give a negative w.x. Only axis and direction are
    // checked, since the speed reached also depends on the body's inertia.
    ScriptedInput::SetAxis("Horizontal", 1.0f);
    Runtime::RunFor(0.5f, kFrame);
    Vector3 w = body->angularVelocity();
    EXPECT_LT(w.x, -0.1f) << "spins about the left axis";
    EXPECT_NEAR(w.y, 0.0f, 1e-4f);
    EXPECT_NEAR(w.z, 0.0f, 1e-4f);
}

class WalkerTest : public InputControlsTest {
protected:
    // The walker starts at height 100 so it can fall through a whole test without meeting
    // anything. The camera, when wanted, is attached before PlayerController becomes active, so it
    // is there when the controller starts; otherwise the camera member is not set.
    PlayerController* MakeWalker(bool withCamera, bool run = true) {
        SceneObject* go = SceneObject::Create("Walker");
        go->transform()->setPosition(Vector3(0, 100, 0));
        go->AddComponent<CharacterController>();
        if (withCamera) camera = SceneObject::Create("Eyes", go->transform())->AddComponent<Camera>();
        go->SetActive(false);
        auto* walker = go->AddComponent<PlayerController>();
        walker->run = run;
        go->SetActive(true);
        return walker;
    }
    /// Ground distance covered in one second of holding "forward".
    float WalkOneSecond(PlayerController* walker) {
        // Only x and z are compared because the walker is falling meanwhile. The last frame runs
        // with the key released, so the next walk starts without it held.
        Vector3 from = walker->transform()->position();
        ScriptedInput::PressKey(KeyCode::W);
        Runtime::RunFor(1.0f, kFrame);
        ScriptedInput::ReleaseKey(KeyCode::W);
        Frames(1);
        Vector3 to = walker->transform()->position();
        return Vector2::Distance({from.x, from.z}, {to.x, to.z});
    }
    Camera* camera = nullptr;
};

TEST_F(WalkerTest, PaceIsRunningOrWalkingAndShiftSwapsThem) {
    struct Case {
        bool run, shift;
        float speed;
    };
    // The walker runs when exactly one of run and shift is set: 20 units a second then, 10
    // otherwise.
    const Case cases[] = {{true, false, 20.0f}, {true, true, 10.0f}, {false, false, 10.0f}, {false, true, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "run " << c.run << " shift " << c.shift);
        PlayerController* walker = MakeWalker(false, c.run);
        if (c.shift) ScriptedInput::PressKey(KeyCode::LeftShift);
        Frames(1);
        EXPECT_FLOAT_EQ(walker->speed, c.speed);
        EXPECT_NEAR(WalkOneSecond(walker), c.speed, c.speed * 0.05f);
        // Shift and the walker both have to go before the next case: a shift still held would swap
        // its pace, and the old walker would answer the same keys.
        ScriptedInput::ReleaseKey(KeyCode::LeftShift);
        Object::DestroyImmediate(walker->sceneObject());
    }
}

TEST_F(WalkerTest, JumpGivesUpwardSpeedThatGravityTakesAway) {
    PlayerController* walker = MakeWalker(false);
    Frames(10);
    EXPECT_LT(walker->moveDirection.y, 0.0f) << "no ground test: it falls from the start";
    ScriptedInput::PressButton("Jump");
    Frames(1);
    ScriptedInput::ReleaseButton("Jump");
    // The jump sets the upward speed to 8 and gravity already takes its share in the same frame,
    // 10 / 60, leaving 7.83.
    EXPECT_NEAR(walker->moveDirection.y, 8.0f - 10.0f * kFrame, 1e-4f);
    // The button is held for all 30 frames but counts as one jump, so gravity takes 30 / 6 = 5 and
    // leaves 3. Jumping anew in every frame would keep the speed at 7.83.
    ScriptedInput::PressMouse(1);
    Frames(30);
    ScriptedInput::ReleaseMouse(1);
    EXPECT_NEAR(walker->moveDirection.y, 8.0f - 30.0f * 10.0f * kFrame, 1e-3f) << "the right button jumps too";
}

TEST_F(WalkerTest, MouseLooksAroundWithinThePitchLimitsAndTheCursorFollowsEscapeAndClicks) {
    PlayerController* walker = MakeWalker(true);
    Frames(1);
    EXPECT_EQ(Input::cursor.lockState, CursorLockMode::Locked);
    EXPECT_FALSE(Input::cursor.visible);

    ScriptedInput::SetMousePosition({10, 0});  // "Mouse X" = 1: 5 degrees of yaw
    Frames(1);
    EXPECT_NEAR(walker->transform()->localEulerAngles().y, 5.0f, 1e-3f);
    ScriptedInput::SetMousePosition({10, 1000});  // far up: the pitch stops at 70
    Frames(1);
    EXPECT_FLOAT_EQ(walker->rotationY, 70.0f);
    // Looking up is a negative turn about x, so a pitch of 70 reads back as 360 - 70 = 290.
    EXPECT_NEAR(camera->transform()->localEulerAngles().x, 290.0f, 1e-3f);

    // Press and release both fall before the same frame, and that single frame is enough to free
    // the cursor.
    ScriptedInput::PressKey(KeyCode::Escape);
    ScriptedInput::ReleaseKey(KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(Input::cursor.lockState, CursorLockMode::None);
    EXPECT_TRUE(Input::cursor.visible);
    Frames(5);
    EXPECT_EQ(Input::cursor.lockState, CursorLockMode::None) << "it stays free";
    // Press and release get a frame each, because it is the release that locks the cursor.
    ScriptedInput::PressMouse(1);
    Frames(1);
    ScriptedInput::ReleaseMouse(1);
    Frames(1);
    EXPECT_EQ(Input::cursor.lockState, CursorLockMode::Locked) << "a right-button release locks it again";
    EXPECT_FALSE(Input::cursor.visible);
}

TEST_F(WalkerTest, WithoutACameraItWalksButNeverLooksOrLocksTheCursor) {
    PlayerController* walker = MakeWalker(false);
    Frames(1);
    EXPECT_FALSE(Input::cursor.visible) << "the cursor is hidden before the first frame";
    EXPECT_EQ(Input::cursor.lockState, CursorLockMode::None);
    ScriptedInput::SetMousePosition({100, 100});
    Frames(1);
    EXPECT_EQ(walker->transform()->rotation(), Quaternion::identity);
    // Running at 20 covers about 20 units; the lower bound of 15 only asks that a missing camera
    // does not stop the walk.
    EXPECT_GT(WalkOneSecond(walker), 15.0f);
}

}  // namespace
