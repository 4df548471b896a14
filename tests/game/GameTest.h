#pragma once
// The game's test fixture: a fresh runtime whose real-time clock follows the virtual frame time, and object
// templates registered under names unique to the test.
#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "tests/support/RuntimeTest.h"

class GameTest : public RuntimeTest {
protected:
    void SetUp() override {
        engine::Time::SetRealtimeClock([] { return static_cast<double>(engine::Time::unscaledTime()); });
        RuntimeTest::SetUp();
        engine::Time::setFixedDeltaTime(0.02f);
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        engine::Time::SetRealtimeClock(nullptr);
    }

    /// The original of a template built by `build`, kept out of the scene.
    engine::SceneObject* Template(
        const std::string& name, std::function<void(engine::SceneObject&)> build = [](engine::SceneObject&) {}) {
        std::string unique = name + "-" + std::to_string(++templateSerial);
        engine::Templates::Register(unique, std::move(build));
        return engine::Templates::Get(unique);
    }

    int templateSerial = 0;
};
