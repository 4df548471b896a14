/*
 * Tests the claw's two sensing and moving parts on small scenes. One part is a fingertip trigger
 * that raises a flag when a bear-tagged collider enters and drops it after a hold time. The other
 * is a finger whose torque follows a shared static flag. Frames are stepped at a fixed 0.02 s, so
 * the expected times can be worked out from the frame counts.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/ClawContorl.h"
#include "game/ColliderStop.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class ClawAssemblyTest : public GameTest {
protected:
    void TearDown() override {
        // The flag is static and outlives the scene, so a test that left it true would affect the
        // next one.
        ClawContorl::clawkey = false;
        GameTest::TearDown();
    }
};

TEST_F(ClawAssemblyTest, TipCountsOnlyTagsContainingBear) {
    auto* tip = SceneObject::Create("Tip")->AddComponent<ColliderStop>();
    // The match is case-sensitive and needs the letters unbroken: "teddybear_big" counts, "Bear"
    // and "be ar" do not.
    const std::pair<const char*, bool> tags[] = {
        {"bear", true}, {"teddybear_big", true}, {"Bear", false}, {"Untagged", false}, {"be ar", false}};
    for (auto [tag, counts] : tags) {
        SCOPED_TRACE(tag);
        // One tip serves every row, so the last row's result must be cleared first.
        tip->colliderkey = false;
        tip->TimeLess = 0.0f;
        SceneObject* other = SceneObject::Create("Other");
        other->setTag(tag);
        tip->OnTriggerEnter(other->AddComponent<BoxCollider>());
        EXPECT_EQ(tip->colliderkey, counts);
        EXPECT_FLOAT_EQ(tip->TimeLess, counts ? 1.5f : 0.0f);
    }
}

TEST_F(ClawAssemblyTest, TipHoldsItsReportForOneAndAHalfSecondsAfterTheLastTouch) {
    SceneObject* tipGo = SceneObject::Create("Tip");
    tipGo->AddComponent<SphereCollider>()->setIsTrigger(true);
    auto* tip = tipGo->AddComponent<ColliderStop>();
    SceneObject* prize = SceneObject::Create("Prize");
    prize->setTag("bear");
    prize->transform()->setPosition(Vector3(5, 0, 0));
    prize->AddComponent<BoxCollider>();
    auto* body = prize->AddComponent<Rigidbody>();
    // Kinematic, so only the moves below decide when the prize overlaps the tip.
    body->setIsKinematic(true);
    auto touch = [&] {
        prize->transform()->setPosition(Vector3::zero);
        Frames(3, 0.02f);
        prize->transform()->setPosition(Vector3(5, 0, 0));
        Frames(2, 0.02f);
    };
    Frames(2, 0.02f);
    EXPECT_FALSE(tip->colliderkey);
    touch();
    ASSERT_TRUE(tip->colliderkey);
    float first = Time::time();
    Runtime::RunFor(0.9f, 0.02f);
    touch();  // a second touch about 1 s after the first
    float second = Time::time();
    Runtime::RunUntil([&] { return !tip->colliderkey; }, 400, 0.02f);
    EXPECT_NEAR(Time::time() - second, 1.5f, 0.15f);
    // The second touch ends about 1.0 s after the first, so a restarted hold ends near 2.5 s; one
    // that was not restarted would end near 1.5 s.
    EXPECT_GT(Time::time() - first, 2.3f);
}

TEST_F(ClawAssemblyTest, FingerTorqueRampsUpWhileOpenAndFadesWhileClosed) {
    Physics::setGravity(Vector3::zero);
    SceneObject* finger = SceneObject::Create("Finger");
    finger->transform()->setEulerAngles(Vector3(0, 90, 0));  // local -x is world +z
    finger->AddComponent<BoxCollider>();
    auto* body = finger->AddComponent<Rigidbody>();
    body->setAngularDrag(0.0f);
    auto* claw = finger->AddComponent<ClawContorl>();
    claw->torque = 0.05f;

    ClawContorl::clawkey = true;
    Runtime::RunFor(0.5f, 0.02f);
    EXPECT_NEAR(claw->turn, 0.5f, 0.03f);
    Runtime::RunFor(0.6f, 0.02f);
    // The ramp may pass 1 by one 0.02 step before it settles at exactly 1.
    EXPECT_LE(claw->turn, 1.0f + 0.02f);
    Runtime::RunFor(0.1f, 0.02f);
    EXPECT_FLOAT_EQ(claw->turn, 1.0f);
    EXPECT_NEAR(claw->front.z, 1.0f, 1e-5f) << "the finger's left axis in world space";
    Vector3 w = body->angularVelocity();
    EXPECT_GT(w.z, 0.0f);
    EXPECT_NEAR(w.x, 0.0f, 1e-3f);

    // Starting from 0.5, about 0.1 is left after 0.4 s, and 0.55 s is past the end.
    claw->turn = 0.5f;
    ClawContorl::clawkey = false;
    Runtime::RunFor(0.4f, 0.02f);
    EXPECT_GT(claw->turn, 0.0f);
    Runtime::RunFor(0.15f, 0.02f);
    EXPECT_FLOAT_EQ(claw->turn, 0.0f) << "from 0.5 the torque fades out in about 0.5 s";
    Physics::setGravity(Vector3(0, -9.81f, 0));
}

}  // namespace
