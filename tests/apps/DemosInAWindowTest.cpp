// The physics demos played live in a window, as `gvdemo --window` runs them: the buggy driven from the keyboard,
// the free camera turned, panned and moved by the mouse, the picking hand taking a body; and the window's picture
// of a frame against the headless program's picture of the same frame.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PngCodec.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/tools/Buggy1.h"
#include "physics/tools/PhysicsDemoScenes.h"
#include "physics/tools/PhysicsHand.h"
#include "tests/apps/LiveWindowTest.h"
#include "tests/apps/Program.h"
#include "tests/support/XWindows.h"

using namespace engine;

namespace {

class DemosInAWindowTest : public LiveWindowTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Time::setFixedDeltaTime(0.02f);
        GV::RegisterPhysicsDemoScenes();
    }
    /// The window first, so that the scene is built for its screen, as gvdemo does.
    void Load(const char* demo, int width = 480, int height = 270) {
        Open(width, height);
        if (HasFatalFailure() || IsSkipped()) return;
        SceneManager::LoadSceneNow(SceneManager::BuildIndexOf(demo));
    }
    /// `point` (world) in window pixels from the top left, as the main camera shows it.
    SDL_Point OnScreen(Vector3 point) {
        Vector3 s = Camera::main()->WorldToScreenPoint(point);
        // The window puts the pointer on the middle of the pixel.
        return {static_cast<int>(std::lround(s.x - 0.5f)),
                static_cast<int>(std::lround(static_cast<float>(engine::Screen::height()) - s.y - 0.5f))};
    }
};

TEST_F(DemosInAWindowTest, TheArrowsDriveTheBuggyTabSwitchesTheViewAndSpaceSetsItUpright) {
    Load("buggy");
    if (IsSkipped()) return;
    auto* buggy = Object::FindFirst<GV::Buggy1>();
    ASSERT_TRUE(buggy);
    RunFor(0.5);  // it settles on its wheels
    const Vector3 start = buggy->chassis->transform()->position();
    Hold(SDLK_UP, 1.5);
    const Vector3 driven = buggy->chassis->transform()->position();
    EXPECT_GT((driven - start).magnitude(), 0.3f) << "the buggy drove";
    Hold(SDLK_TAB, 0.1);
    EXPECT_EQ(buggy->cameraId, 1);
    EXPECT_FALSE(buggy->cameras[0]->enabled());
    EXPECT_TRUE(buggy->cameras[1]->enabled());
    sdl_events::Key(window, SDLK_SPACE, true);
    RunFor(0.3);
    EXPECT_NEAR(buggy->chassis->transform()->position().y, 1.0f, 1e-4f) << "held up while Space is down";
    sdl_events::Key(window, SDLK_SPACE, false);
    RunFor(0.1);
}

TEST_F(DemosInAWindowTest, TheMouseTurnsPansAndMovesTheCameraAndTheHandPicksTheBodyUnderIt) {
    Load("basket");
    if (IsSkipped()) return;
    RunFor(2.0);  // the first sphere falls into the basket
    Transform* eye = Camera::main()->transform();
    auto* sphere = SceneObject::Find("demo_basket/Sphere 0")->GetComponent<GV::GVRigidbody>();
    ASSERT_TRUE(sphere);
    auto* hand = Object::FindFirst<GV::PhysicsHand>();

    // The left button on the sphere: the hand holds it, and its rubber band shows.
    SDL_Point at = OnScreen(sphere->transform()->position());
    sdl_events::MouseMove(window, at.x, at.y);
    RunFor(0.1);  // the pointer comes over the sphere before the button goes down, or the press would turn the view
    sdl_events::MouseButton(window, at.x, at.y, true);
    RunFor(0.2);
    EXPECT_EQ(hand->gvRigidBody.get(), sphere);
    EXPECT_TRUE(hand->lineRenderer->enabled());
    // Moving it with the button down turns the view.
    const Quaternion facing = eye->rotation();
    sdl_events::MouseMove(window, at.x + 40, at.y);
    RunFor(0.2);
    EXPECT_GT(Quaternion::Angle(facing, eye->rotation()), 5.0f);
    sdl_events::MouseButton(window, at.x + 40, at.y, false);
    RunFor(0.2);
    EXPECT_FALSE(hand->gvRigidBody) << "let go with the button";

    // The right button pans, the wheel goes forward.
    const Vector3 before = eye->position();
    sdl_events::MouseButton(window, 100, 100, true, SDL_BUTTON_RIGHT);
    RunFor(0.1);
    sdl_events::MouseMove(window, 160, 100);
    RunFor(0.2);
    sdl_events::MouseButton(window, 160, 100, false, SDL_BUTTON_RIGHT);
    RunFor(0.1);
    const Vector3 panned = eye->position();
    EXPECT_GT(Vector3::Distance(before, panned), 0.5f);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 4;
    sdl_events::Push(window, wheel);
    RunFor(0.2);
    EXPECT_NEAR(Vector3::Dot(eye->position() - panned, eye->forward()), 2.0f, 1e-3f);
}

TEST_F(DemosInAWindowTest, TheWindowShowsWhatTheHeadlessProgramPicturesOfTheSameFrame) {
    Load("buggy");
    if (IsSkipped()) return;
    // The frames gvdemo runs headless, then its picture's frame of no time.
    for (int i = 0; i < 100; ++i) {
        Window::PumpEvents();
        Runtime::Frame(0.02f);
    }
    Runtime::Frame(0.0f);
    int w = 0, h = 0;
    std::vector<Color> shown = GrabWindow(window, w, h);
    ASSERT_EQ(w, 480);
    ASSERT_EQ(h, 270);

    const std::string path = dataDir + "/headless.png";
    Program headless(GVDEMO_PROGRAM,
                     {"--demo", "buggy", "--frames", "100", "--dt", "0.02", "--no-input", "--size", "480x270",
                      "--snapshot", path, "--data", dataDir},
                     dataDir + "/gvdemo.out");
    ASSERT_EQ(headless.Wait(60), 0) << headless.Errors();
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int pw = 0, ph = 0;
    std::vector<Color> drawn;
    ASSERT_TRUE(PngCodec::Decode(png, pw, ph, drawn));
    ASSERT_EQ(pw, w);
    ASSERT_EQ(ph, h);
    // Two contexts on one driver: the same picture but for rounding.
    int off = 0;
    float worst = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        float d = std::max({std::abs(shown[i].r - drawn[i].r), std::abs(shown[i].g - drawn[i].g),
                            std::abs(shown[i].b - drawn[i].b)});
        worst = std::max(worst, d);
        off += d > 2.5f / 255.0f;
    }
    EXPECT_LE(off, static_cast<int>(shown.size()) / 1000) << "pixels off by more than 2 in 255; worst " << worst * 255;
}

}  // namespace
