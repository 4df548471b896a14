#pragma once
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "physics/dynamics/GVCollider.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVJoint.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/dynamics/GVRigidbody.h"

namespace gvtest {

/// A ball of `radius` around its object's origin; it fills its mass behaviour like the sphere collider does. Tests
/// report its pairs by hand: it brings no platform collider, so the platform reports none.
class TestBall : public GV::GVCollider {
    ENGINE_COMPONENT(TestBall, GV::GVCollider)
public:
    float radius = 0.5f;
    static inline int initCount = 0;
    void InitAfterResetScales() override;

protected:
    engine::Collider* AddPlatformCollider() override { return nullptr; }
};

/// The static ground y = 0, handling balls: one contact under each ball that dips below it. Like the ball, it
/// brings no platform collider.
class TestGround : public GV::GVCollider {
    ENGINE_COMPONENT(TestGround, GV::GVCollider)
public:
    static inline int initCount = 0;
    void InitAfterResetScales() override { ++initCount; }
    bool CanHandleCollision(GV::GVCollider* other) override;
    int Collide(GV::GVCollider* other, std::vector<GV::GVContactGeom>& contactGeoms) override;

protected:
    engine::Collider* AddPlatformCollider() override { return nullptr; }
};

/// A joint of a fixed number of rows: 0 rows links bodies without constraining them; 1 row holds the first body
/// at its initial height.
class TestJoint : public GV::GVJoint {
    ENGINE_COMPONENT(TestJoint, GV::GVJoint)
public:
    int rows = 0;
    float height = 0.0f;
    static inline int initCount = 0;
    void getInfo1(Info1& info) override { info.m = rows; }
    void getInfo2(GV::ConstraintRows r) override;
    void InitAfterResetScales() override;
};

/// A fresh runtime with a fixed step of 0.02 s, one step per frame, and a real-time clock the test moves.
class WorldTest : public ::testing::Test {
protected:
    static constexpr float h = 0.02f;
    double clock = 0.0;

    void SetUp() override {
        engine::Runtime::Reset();
        engine::Log::SetEcho(false);
        engine::Time::SetRealtimeClock([this] { return clock; });
        engine::Time::setFixedDeltaTime(h);
        TestBall::initCount = TestGround::initCount = TestJoint::initCount = 0;
    }
    void TearDown() override {
        engine::Runtime::Reset();
        engine::Time::SetRealtimeClock(nullptr);
    }

    GV::GVEngine* MakeWorld() { return engine::SceneObject::Create("World")->AddComponent<GV::GVEngine>(); }
    GV::GVRigidbody* MakeBody(const char* name, engine::Vector3 position) {
        auto* go = engine::SceneObject::Create(name);
        go->transform()->setPosition(position);
        return go->AddComponent<GV::GVRigidbody>();
    }
    /// A body with a ball collider of mass 1 on its own object.
    GV::GVRigidbody* MakeBall(const char* name, engine::Vector3 position, float radius = 0.5f) {
        auto* go = engine::SceneObject::Create(name);
        go->transform()->setPosition(position);
        auto* mb = go->AddComponent<GV::GVMassBehaviour>();
        mb->computeMode = GV::GVMassBehaviour::ComputeMode::ValueIsFinalMass;
        go->AddComponent<TestBall>()->radius = radius;
        return go->AddComponent<GV::GVRigidbody>();
    }
    TestGround* MakeGround() { return engine::SceneObject::Create("Ground")->AddComponent<TestGround>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Runtime::Frame(h);
    }
    /// What the platform's trigger detection reports between two steps: every ball overlapping the ground.
    static void ReportTouches(TestGround* ground, std::initializer_list<GV::GVRigidbody*> balls) {
        for (auto* b : balls) b->GetComponent<TestBall>()->registerCollision(ground->sceneObject());
    }
};

}  // namespace gvtest
