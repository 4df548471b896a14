#pragma once
// A fresh runtime with a fixed step of 0.02 s, a real-time clock the test moves, and files in a private folder.
#include <gtest/gtest.h>

#include "../support/RuntimeTest.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "physics/dynamics/GVEngine.h"

class ToolsTest : public RuntimeTest {
protected:
    static constexpr float h = 0.02f;
    double clock = 0.0;

    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Input::Reset();
        engine::Time::SetRealtimeClock([this] { return clock; });
        engine::Time::setFixedDeltaTime(h);
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        engine::Input::Reset();
        engine::Time::SetRealtimeClock(nullptr);
    }
    GV::GVEngine* MakeWorld() { return engine::SceneObject::Create("World")->AddComponent<GV::GVEngine>(); }
    /// One frame of one fixed step, with the real-time clock moved along.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock += h;
            engine::Runtime::Frame(h);
        }
    }
};
