/*
 * Runs the play scene in simulated time and checks its visual effects from outside. The fixture
 * loads the scene afresh for each test and plays half a second before the test body starts. Each
 * test then finds its objects by scene path, lets frames pass, and reads component state, live
 * object counts or screen pixels. Waiting times are in simulated seconds, so the order of
 * triggers, waits and checks matters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/LaserBurn_C.h"
#include "effects/RippleField.h"
#include "effects/Screenwater_UI.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Image.h"
#include "game/PlaneColl.h"
#include "scenes/PlayScenes.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class PlayEffectsTest : public RuntimeTest {
protected:
    void SetUp() override {
        // Realtime follows the engine's own unscaled time, so it advances with the simulated
        // frames and not with the speed of the machine. TearDown puts the setting back, as it
        // would otherwise carry over into later tests.
        Time::SetRealtimeClock([] { return static_cast<double>(Time::unscaledTime()); });
        RuntimeTest::SetUp();
        Input::Reset();
        Time::setFixedDeltaTime(0.02f);
        scenes::RegisterPlayScenes();
        SceneManager::LoadSceneNow(scenes::kPlaySceneIndex);
        Runtime::RunFor(0.5f, 0.02f);
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        Input::Reset();
        Time::SetRealtimeClock(nullptr);
    }
    // Counts active objects by the start of their name, so "ScoreSparks" does not count an object
    // named just "Sparks". IsAlive comes first: the short circuit keeps the other calls off an
    // object that is no longer alive.
    static int Live(const char* prefix) {
        int n = 0;
        for (SceneObject* go : Runtime::allObjects())
            n += IsAlive(go) && go->activeInHierarchy() && go->name().starts_with(prefix);
        return n;
    }
};

TEST_F(PlayEffectsTest, LaserTurnsOverTheCabinetEndingOnTheGlassWithoutSparks) {
    auto* laser = SceneObject::Find("Dressing/Laser")->GetComponent<LaserBurn_C>();
    auto* line = laser->GetComponent<LineRenderer>();
    // Read once, so all eight distances below rely on the beam's origin staying in place while the
    // laser turns.
    Vector3 start = line->GetPosition(0);
    for (int turn = 0; turn < 8; ++turn) {
        Runtime::RunFor(0.5f, 0.02f);
        Vector3 end = line->GetPosition(1);
        EXPECT_TRUE(line->enabled());
        EXPECT_LT(Vector3::Distance(start, end), 6.0f) << "it always ends on something inside its reach";
        // An end beyond 2.19 on either axis counts as glass: (2.2, y, 0.4) does, (1.0, y, -2.0)
        // does not, and there sparks are left unchecked.
        bool onGlass = std::abs(end.x) > 2.19f || std::abs(end.z) > 2.19f;
        if (onGlass) {
            EXPECT_FALSE(laser->HitSparks->isPlaying()) << "the glass is reflective: no sparks";
        }
    }
    EXPECT_FALSE(line->castShadows);
}

TEST_F(PlayEffectsTest, TheLaserBeamShowsRedOnTheScreenAlongItsLine) {
    ScreenCapture::keepScreenImage = true;
    auto* line = SceneObject::Find("Dressing/Laser")->GetComponent<LineRenderer>();
    auto* eye = SceneObject::Find("View/Main Camera")->GetComponent<Camera>();
    int shown = 0;
    for (int look = 0; look < 4; ++look) {
        Runtime::RunFor(0.5f, 0.02f);
        Vector3 s = eye->WorldToScreenPoint(Vector3::Lerp(line->GetPosition(0), line->GetPosition(1), 0.5f));
        bool red = false;
        // Searches a 7 by 7 block around the projected middle, which tolerates a few pixels of
        // offset. One texel such as (0.9, 0.5, 0.5) is enough, while white fails because red must
        // lead both other channels by more than 0.25.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                Color c = Graphics::screen().Texel(static_cast<int>(s.x) + dx, static_cast<int>(s.y) + dy);
                red |= c.r > c.g + 0.25f && c.r > c.b + 0.25f;
            }
        shown += red;
    }
    EXPECT_GE(shown, 3) << "the beam's middle is red on the screen (the HUD may cover it once)";
}

TEST_F(PlayEffectsTest, FireThrowsASnowballFromTheCameraAtTheGlassThatIsGoneAfterThreeSeconds) {
    ScriptedInput::PressKey(KeyCode::LeftControl);
    Runtime::RunFrames(1, 0.02f);
    ScriptedInput::ReleaseKey(KeyCode::LeftControl);
    ASSERT_EQ(Live("Snowball"), 1);
    Runtime::RunFor(1.0f, 0.02f);
    EXPECT_EQ(Live("Snowball"), 1);
    // Together with the second above this makes 3.1 s, just past the snowball's three.
    Runtime::RunFor(2.1f, 0.02f);
    EXPECT_EQ(Live("Snowball"), 0);
}

TEST_F(PlayEffectsTest, PrizeInTheChuteSendsPooledSparksAndSplashesTheWater) {
    auto* chute = SceneObject::Find("Cabinet/Chute")->GetComponent<PlaneColl>();
    Screenwater_UI* water = Screenwater_UI::Instance.get();
    ASSERT_TRUE(water);
    // Counts cells that are not at rest, troughs as well as crests, so it measures how far the
    // disturbance spreads and not its height.
    auto heights = [&] {
        std::vector<int32_t> h = water->field->Heights1();
        return std::count_if(h.begin(), h.end(), [](int32_t v) { return v != 0; });
    };
    long still = heights();
    auto* surface = SceneObject::Find("Canvas/Water")->GetComponent<Image>();
    auto* screenCamera = SceneObject::Find("View/Main Camera/ScreenCamera")->GetComponent<Camera>();
    EXPECT_FALSE(surface->enabled()) << "still water is not drawn";
    EXPECT_FALSE(screenCamera->enabled()) << "nor the screen texture it would bend";
    SceneObject* prize = SceneObject::Create("Dropped");
    // Raises the chute's event directly, without physics. The two checks that follow run before
    // any frame, so the listeners must act within this call.
    chute->hitAtion.Invoke(prize);
    EXPECT_EQ(Live("ScoreSparks"), 1) << "spawned from the status effect's pool";
    EXPECT_GT(heights(), still) << "the splash over the chute";
    Runtime::RunFor(0.2f, 0.02f);
    EXPECT_TRUE(surface->enabled()) << "drawn while it ripples";
    EXPECT_TRUE(screenCamera->enabled());
    int sparks = 0;
    for (SceneObject* go : Runtime::allObjects())
        if (IsAlive(go) && go->activeInHierarchy() && go->name() == "Sparks")
            sparks += go->GetComponent<ParticleSystem>()->particleCount();
    EXPECT_GT(sparks, 5);
    // Now 0.6 s after the hit. Live skips inactive objects, so an instance resting in the pool
    // counts as gone.
    Runtime::RunFor(0.4f, 0.02f);
    EXPECT_EQ(Live("ScoreSparks"), 0) << "back in the pool half a second after";
}

}  // namespace
