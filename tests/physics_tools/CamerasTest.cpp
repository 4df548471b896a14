/*
 * Feeds scripted mouse, key and pad input to two camera controls and checks how far the camera
 * moves or turns in one frame. The mouse tests go through Drag, which holds a button for a single
 * Step and returns the change in position, so that pans, wheel and keys are measured alike. The
 * pad tests cover the pose kept in a shared asset, pausing the world, and storing the pose as
 * text.
 */
#include <cmath>

#include "ToolsFixture.h"
#include "engine/core/Application.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "physics/tools/CameraControl.h"
#include "physics/tools/MouseCameraControl.h"

using engine::SceneObject;
using engine::KeyCode;
using engine::ScriptedInput;
using engine::Vector2;
using engine::Vector3;
using GV::MouseCameraControl;

namespace {

class MouseCameraTest : public ToolsTest {
protected:
    MouseCameraControl* cam = nullptr;
    void SetUp() override {
        ToolsTest::SetUp();
        cam = SceneObject::Create("Camera")->AddComponent<MouseCameraControl>();
        ScriptedInput::SetMousePosition({500, 500});
        Step();  // the first frame takes the pointer's place as its previous position
    }
    Vector3 Position() const { return cam->transform()->position(); }
    /// Moves the pointer by (dx, dy) with `button` held (or none for -1) for one frame; returns the camera's move.
    Vector3 Drag(int button, float dx, float dy) {
        // The target is relative to the present pointer, so successive drags add up. The button
        // goes up only after the Step that must see it held. Calling it with -1, 0, 0 measures
        // what the wheel or the keys do by themselves.
        const Vector3 before = Position();
        const Vector3 mouse = engine::Input::mousePosition();
        if (button >= 0) ScriptedInput::PressMouse(button);
        ScriptedInput::SetMousePosition({mouse.x + dx, mouse.y + dy});
        Step();
        if (button >= 0) ScriptedInput::ReleaseMouse(button);
        return Position() - before;
    }
};

TEST_F(MouseCameraTest, TheCameraComesWithTheComponent) {
    EXPECT_NE(nullptr, cam->GetComponent<engine::Camera>());
}

// Ten pixels move the camera 0.25 against the drag, or 0.025 per pixel, and Control makes that
// 1.25. One wheel notch gives 0.5, or 2.5 with Control. An arrow key gives 10 * h either way.
TEST_F(MouseCameraTest, ControlSpeedsUpPanAndWheelButNotTheKeys) {
    const Vector3 pan = Drag(2, 10, 0);
    EXPECT_NEAR(-0.25f, pan.x, 1e-5f);
    ScriptedInput::PressKey(KeyCode::LeftControl);
    EXPECT_NEAR(-1.25f, Drag(2, 10, 0).x, 1e-5f);
    ScriptedInput::Scroll({0, 1});
    EXPECT_NEAR(2.5f, Drag(-1, 0, 0).z, 1e-5f) << "wheel along forward, times 5";
    ScriptedInput::PressKey(KeyCode::RightArrow);
    EXPECT_NEAR(10 * h, Drag(-1, 0, 0).x, 1e-5f) << "keys keep their speed";
    ScriptedInput::ReleaseKey(KeyCode::LeftControl);
    ScriptedInput::ReleaseKey(KeyCode::RightArrow);
    ScriptedInput::Scroll({0, 1});
    EXPECT_NEAR(0.5f, Drag(-1, 0, 0).z, 1e-5f);
}

TEST_F(MouseCameraTest, EachSchemeAnswersItsOwnButtons) {
    const struct {
        MouseCameraControl::ControlType type;
        int button;
        bool turns, moves;
    } cases[] = {
        {MouseCameraControl::ControlType::SceneEditorStyle, 0, false, false},
        {MouseCameraControl::ControlType::SceneEditorStyle, 1, true, false},
        {MouseCameraControl::ControlType::SceneEditorStyle, 2, false, true},
        {MouseCameraControl::ControlType::DemoViewerStyle, 0, true, false},
        {MouseCameraControl::ControlType::DemoViewerStyle, 1, false, true},
        {MouseCameraControl::ControlType::DemoViewerStyle, 2, false, true},
    };
    for (const auto& c : cases) {
        cam->controlType = c.type;
        // The pose is reset for each case, since the turn is measured from identity and would
        // otherwise include the turns of earlier cases.
        cam->transform()->SetPositionAndRotation(Vector3::zero, engine::Quaternion::identity);
        const Vector3 move = Drag(c.button, 8, 4);
        const float turned = engine::Quaternion::Angle(engine::Quaternion::identity, cam->transform()->rotation());
        EXPECT_EQ(c.turns, turned > 0.1f) << static_cast<int>(c.type) << " button " << c.button;
        EXPECT_EQ(c.moves, move.magnitude() > 1e-4f) << static_cast<int>(c.type) << " button " << c.button;
    }
}

// Turning takes 0.25 degrees per pixel against the sideways drag: -40 pixels give a yaw of 10, and
// 20 pixels up give a pitch of 5. The camera is then pitched down, so a pan along its own forward
// axis would lose height; 40 pixels must still give 40 * 0.025 = 1 unit, all of it level.
TEST_F(MouseCameraTest, DemoViewerTurnsWithTheLeftButtonAndPansLevelWithTheRight) {
    cam->controlType = MouseCameraControl::ControlType::DemoViewerStyle;
    Drag(0, -40, 20);  // yaw 10 degrees, pitch 5 down
    EXPECT_NEAR(5, cam->transform()->eulerAngles().x, 1e-3f);
    EXPECT_NEAR(10, cam->transform()->eulerAngles().y, 1e-3f);
    const Vector3 move = Drag(1, 0, -40);
    EXPECT_NEAR(0, move.y, 1e-5f) << "the forward pan stays level";
    EXPECT_NEAR(1.0f, move.magnitude(), 1e-4f);
    // With the right button down the middle button does not pan on top of it.
    ScriptedInput::PressMouse(2);
    EXPECT_NEAR(1.0f, Drag(1, 0, -40).magnitude(), 1e-4f);
}

// Each arrow adds its own 10 * h at right angles to the other, and the sum is not normalised,
// hence the ratio of 1.414.
TEST_F(MouseCameraTest, TwoArrowsMoveTheSquareRootOfTwoFaster) {
    ScriptedInput::PressKey(KeyCode::RightArrow);
    const float one = Drag(-1, 0, 0).magnitude();
    ScriptedInput::PressKey(KeyCode::UpArrow);
    const float two = Drag(-1, 0, 0).magnitude();
    EXPECT_NEAR(std::sqrt(2.0f), two / one, 1e-4f);
    ScriptedInput::PressKey(KeyCode::PageUp);
    EXPECT_NEAR(10 * h, Drag(-1, 0, 0).y, 1e-5f);
}

// The pointer jumps from x = 600 to 900 while the window is away. At 0.025 per pixel that jump
// would throw the camera 7.5 units, so two frames are skipped and the third must count only its
// own 10 pixels.
TEST_F(MouseCameraTest, MouseIsIgnoredForTwoFramesAfterTheFocusReturns) {
    engine::Application::SetFocus(false);
    EXPECT_EQ(Vector3::zero, Drag(2, 100, 0)) << "unfocused: mouse ignored";
    ScriptedInput::PressKey(KeyCode::RightArrow);
    EXPECT_GT(Drag(-1, 0, 0).x, 0) << "keys still move";
    ScriptedInput::ReleaseKey(KeyCode::RightArrow);
    ScriptedInput::SetMousePosition({900, 900});  // travel while away
    engine::Application::SetFocus(true);
    EXPECT_EQ(Vector3::zero, Drag(2, 10, 0));
    EXPECT_EQ(Vector3::zero, Drag(2, 10, 0));
    EXPECT_NEAR(-0.25f, Drag(2, 10, 0).x, 1e-5f) << "only this frame's travel counts";
}

class PadCameraTest : public ToolsTest {};

TEST_F(PadCameraTest, ItMovesOnUnscaledTimeAndKeepsItsPoseInTheAsset) {
    auto* pad = SceneObject::Create("Pad")->AddComponent<GV::CameraControl>();
    auto pose = std::make_shared<GV::CameraSavePosRot>();
    pose->position = {1, 2, 3};
    pad->cameraSavePosRot = pose;
    engine::Time::setTimeScale(0);
    ScriptedInput::SetAxis("L_Y", -1);  // forward
    Step();
    // The smoothed frame time starts at 0.01 and takes 1 percent of each new frame. The camera
    // then moves at 2 units per second of this smoothed time, even though the time scale is 0.
    const float smooth = 0.99f * 0.01f + 0.01f * h;
    EXPECT_FLOAT_EQ(smooth, pad->smoothDeltaTime);
    EXPECT_NEAR(3 + 2 * smooth, pad->transform()->position().z, 1e-5f);
    EXPECT_EQ(pad->transform()->position(), pose->position) << "the asset holds the live pose";
    ScriptedInput::SetAxis("L_Y", 0);
    // With the stick centred the camera adds no move of its own, so it must take over exactly what
    // was written into the asset.
    pose->position = {7, 7, 7};
    Step();
    EXPECT_EQ(Vector3(7, 7, 7), pad->transform()->position()) << "changing the asset moves the camera";
}

TEST_F(PadCameraTest, StartPausesAndResumesTheWorldEvenWithTimeStopped) {
    auto* world = MakeWorld();
    SceneObject::Create("Pad")->AddComponent<GV::CameraControl>();
    engine::Time::setTimeScale(0);
    const struct {
        bool enabledAfter;
    } presses[] = {{false}, {true}, {false}};
    // A frame with the button up separates the presses, so that each one counts as new. Three
    // presses leave the world disabled, which the step count below relies on.
    for (const auto& p : presses) {
        ScriptedInput::PressButton("Start");
        Step();
        ScriptedInput::ReleaseButton("Start");
        Step();
        EXPECT_EQ(p.enabledAfter, world->enabled());
    }
    engine::Time::setTimeScale(1);
    const int steps = world->EngineTime();
    Step(3);
    EXPECT_EQ(steps, world->EngineTime()) << "a paused world takes no steps";
}

// The comparison is exact, so the text needs enough digits to give back the same float; 1e-7 would
// become zero with six fixed decimals. Text with too few numbers or a NaN must give null rather
// than a partly filled pose.
TEST_F(PadCameraTest, TheStoredPoseSurvivesItsFile) {
    GV::CameraSavePosRot pose;
    pose.position = {0.1f, -2.5f, 1e-7f};
    pose.eulerAngles = {10, 20.25f, 359.9f};
    auto back = GV::CameraSavePosRot::Restore(pose.Store());
    ASSERT_TRUE(back);
    EXPECT_EQ(pose.position.x, back->position.x);
    EXPECT_EQ(pose.position.z, back->position.z);
    EXPECT_EQ(pose.eulerAngles.z, back->eulerAngles.z);
    engine::LogCapture log;
    EXPECT_EQ(nullptr, GV::CameraSavePosRot::Restore("position 1 2"));
    EXPECT_EQ(nullptr, GV::CameraSavePosRot::Restore("position nan 0 0 eulerAngles 0 0 0"));
}

}  // namespace
