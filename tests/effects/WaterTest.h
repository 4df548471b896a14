#pragma once
// Water surfaces: a play-scene setup with the normal textures, and waits for the stepping thread.
#include <chrono>
#include <thread>

#include "effects/RippleField.h"
#include "effects/ScreenNormalTex.h"
#include "effects/Screenwater_UI.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "tests/game/GameTest.h"

class WaterTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::MainThreadDispatcher::Clear();
        engine::Input::Reset();
        engine::Screen::SetResolution(1080, 1920);
        // The normal textures live for the whole run; each test is a run of its own.
        ScreenNormalTex::norTexA = nullptr;
        ScreenNormalTex::norTexB = nullptr;
        ScreenNormalTex::mathscreensize = 0;
    }
    void TearDown() override {
        GameTest::TearDown();
        engine::MainThreadDispatcher::Clear();
        engine::Input::Reset();
    }

    /// The normal textures' owner, then a water surface on an object built inactive so that `configure` runs
    /// before its creation hook.
    engine::SceneObject* NormalTextures() {
        engine::SceneObject* go = engine::SceneObject::Create("ScreenNormalTex");
        go->AddComponent<ScreenNormalTex>();
        return go;
    }
    Screenwater_UI* Water(const std::function<void(Screenwater_UI&)>& configure = [](Screenwater_UI&) {}) {
        engine::SceneObject* go = engine::SceneObject::Create("Water");
        go->SetActive(false);
        auto* water = go->AddComponent<Screenwater_UI>();
        water->material = std::make_shared<engine::Material>("Water");
        configure(*water);
        go->SetActive(true);
        return water;
    }

    /// Waits for `count` more steps of the stepping thread (a generous limit only guards against a hang).
    static bool WaitForMoreSteps(const RippleField& field, uint64_t count) {
        return field.WaitForSteps(field.steps() + count, std::chrono::seconds(20));
    }
    /// Frames until `done`, letting the worker threads run in between.
    static bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 4000; ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    static size_t Cell(int x, int y) { return static_cast<size_t>(y) * 129 + static_cast<size_t>(x); }
};
