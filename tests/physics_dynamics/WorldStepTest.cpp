/*
 * Runs a small physics world frame by frame and checks what a step does to its bodies: gravity,
 * sleeping, joint rows with their feedback, and the refusal of non-finite values. A test makes the
 * world first, adds bodies and joints, advances with Frames(n), and then reads velocities, poses
 * and records straight from the bodies. Where there is a ground, touches are reported after each
 * frame and so serve the following step. The last test plays one scene twice and compares the
 * poses bit for bit.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "WorldFixture.h"
#include "physics/dynamics/GVContact.h"
#include "physics/dynamics/Vector3Extension.h"

using engine::SceneObject;
using engine::Vector3;
using namespace GV;
using namespace gvtest;

namespace {

// The expected height is y + v * h with the velocity after the step, so the step must update
// velocity first and position second. Moving by the old velocity would miss by 9.81 * h * h each
// time.
TEST_F(WorldTest, AFreeBodyFallsByHTimesGravityEachStep) {
    auto* world = MakeWorld();
    auto* body = MakeBody("Free", {0, 10, 0});
    Frames(1);
    EXPECT_EQ(1, world->EngineTime());
    EXPECT_NEAR(0.8888f, body->mass->mass, 1e-7f);
    float previous = body->velocities.current.linear.y;
    float y = body->transform()->position().y;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        float v = body->velocities.current.linear.y;
        EXPECT_NEAR(-9.81f * h, v - previous, 1e-5f);
        EXPECT_NEAR(y + v * h, body->transform()->position().y, 1e-5f);
        previous = v;
        y = body->transform()->position().y;
    }
    EXPECT_TRUE(body->autoEnabled()) << "a body without links never sleeps";
}

TEST_F(WorldTest, AWorldWithoutBodiesStillCounts) {
    auto* world = MakeWorld();
    Frames(3);
    EXPECT_EQ(3, world->EngineTime());
}

// The joint links the body, which would otherwise stay awake. Nine idle passes leave it enabled;
// the tenth disables it and moves its object from layer 9 to layer 8. AddForce must wake it at
// once, before another frame runs.
TEST_F(WorldTest, ABodySleepsAtItsTenthIdlePassAndWakesOnAddForce) {
    auto* world = MakeWorld();
    auto* body = MakeBody("Sleeper", {0, 1, 0});
    body->noGravity = true;
    auto* joint = SceneObject::Create("Link")->AddComponent<TestJoint>();
    joint->body1 = body;
    EXPECT_EQ(world->LAYER_DYNAMIC, body->sceneObject()->layer());
    Frames(9);
    EXPECT_TRUE(body->autoEnabled());
    Frames(1);
    EXPECT_FALSE(body->autoEnabled());
    EXPECT_EQ(8, body->sceneObject()->layer());
    Vector3 asleepAt = body->transform()->position();
    Frames(5);
    EXPECT_EQ(asleepAt, body->transform()->position());
    body->AddForce({0, 0, 1});
    EXPECT_TRUE(body->autoEnabled());
    EXPECT_EQ(9, body->sceneObject()->layer());
    Frames(1);
    EXPECT_GT(body->velocities.current.linear.z, 0.0f);
}

// One pass with an average speed of 1 must restore the full count of 10 after five idle frames.
// The average is cleared only afterwards and plays no part in the check.
TEST_F(WorldTest, OneMovingPassRestartsTheIdleCount) {
    MakeWorld();
    auto* body = MakeBody("Sleeper", {0, 1, 0});
    body->noGravity = true;
    SceneObject::Create("Link")->AddComponent<TestJoint>()->body1 = body;
    Frames(5);
    body->velocities.average.linear = {1, 0, 0};
    body->HandleAutoDisabling();
    body->velocities.average.linear = {};
    EXPECT_EQ(10, body->autoDisable_stepsleft);
}

// One row is enough to hold the height. The free body gains 9.81 * h of speed per step, so in 50
// steps it drops 9.81 * h * h * (1 + ... + 50), or 1275 * 9.81 * h * h, which must exceed its
// starting height of 5.
TEST_F(WorldTest, AOneRowJointPinsABodyWhileAFreeOneFalls) {
    MakeWorld();
    auto* pinned = MakeBody("Pinned", {0, 5, 0});
    auto* free = MakeBody("Free", {2, 5, 0});
    auto* joint = SceneObject::Create("Pin")->AddComponent<TestJoint>();
    joint->rows = 1;
    joint->body1 = pinned;
    Frames(50);
    EXPECT_NEAR(5.0f, pinned->transform()->position().y, 2e-3f);
    EXPECT_LT(free->transform()->position().y, 0.0f);
}

// The first pin has a row but no record, the last a record but no row. This catches a solver that
// pairs rows with records by position alone.
TEST_F(WorldTest, JointFeedbackReportsTheForceOfItsOwnRowsOnly) {
    MakeWorld();
    auto pin = [](GVRigidbody* body, int rows, bool feedback) {
        auto* joint = SceneObject::Create("Pin")->AddComponent<TestJoint>();
        joint->rows = rows;
        joint->body1 = body;
        if (feedback) joint->feedback = std::make_shared<JointFeedback>();
        return joint;
    };
    auto* first = MakeBody("First", {0, 5, 0});
    auto* second = MakeBody("Second", {2, 5, 0});
    pin(first, 1, false);
    auto* reported = pin(second, 1, true);
    auto* rowless = pin(first, 0, true);
    Frames(50);
    const float weight = 9.81f * second->mass->mass;
    EXPECT_NEAR(weight, reported->feedback->f1.y, 0.02f * weight) << "the pin carries its body's weight";
    EXPECT_EQ(0.0f, reported->feedback->f1.x);
    EXPECT_EQ(0.0f, rowless->feedback->f1.y) << "a joint without rows reports nothing";
}

TEST_F(WorldTest, NaNConstraintForcesAreDroppedForTheStep) {
    MakeWorld();
    auto* pinned = MakeBody("Pinned", {0, 5, 0});
    auto* joint = SceneObject::Create("Pin")->AddComponent<TestJoint>();
    joint->rows = 1;
    joint->body1 = pinned;
    Frames(1);
    joint->height = std::numeric_limits<float>::quiet_NaN();
    float before = pinned->velocities.current.linear.y;
    Frames(1);
    EXPECT_NEAR(before - 9.81f * h, pinned->velocities.current.linear.y, 1e-5f) << "gravity alone";
    EXPECT_TRUE(Vector3Extension::IsValid(pinned->velocities.current.linear));
}

// Each case spoils a fresh ball twice. After the first time, one step must continue from the last
// finite state; after the second, 20 more frames must stay finite and add no second warning.
TEST_F(WorldTest, NonFiniteMassPoseAndVelocityAreRefusedWithOneWarningPerBody) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct Case {
        const char* name;
        std::function<void(GVRigidbody*)> spoil;
    } cases[] = {
        {"infinite mass behaviour", [&](GVRigidbody* b) {
             // Re-enabled, the collider fills its record again and the body assembles it.
             b->GetComponent<GVMassBehaviour>()->value = inf;
             for (engine::Behaviour* c : {static_cast<engine::Behaviour*>(b->GetComponent<TestBall>()),
                                          static_cast<engine::Behaviour*>(b)}) {
                 c->setEnabled(false);
                 c->setEnabled(true);
             }
         }},
        {"infinite mass record", [&](GVRigidbody* b) { b->mass->SetBoxTotal(inf, Vector3::one); }},
        {"NaN position", [&](GVRigidbody* b) { b->transform()->setPosition({nan, 0, 0}); }},
        {"NaN velocity", [&](GVRigidbody* b) { b->velocities.current.angular = {0, nan, 0}; }},
    };
    MakeWorld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* body = MakeBall(c.name, {0, 10, 0});
        Frames(3);
        const Vector3 last = body->transform()->position();
        const float before = body->velocities.current.linear.y;
        engine::LogCapture log;
        c.spoil(body);
        // Re-enabling stops the body; a spoiled velocity goes back to the one before.
        const float after = body->velocities.current.linear.y;
        // Only the NaN velocity case leaves the angular velocity invalid here, so it expects the
        // speed from before the spoiling. The others continue from the speed the body has now.
        const float speed = Vector3Extension::IsValid(body->velocities.current.angular) ? after : before;
        Frames(1);
        EXPECT_TRUE(Vector3Extension::IsValid(body->transform()->position()));
        EXPECT_NEAR(1.0f, body->mass->mass, 1e-6f) << "the last finite mass";
        EXPECT_NEAR(last.y + (speed - 9.81f * h) * h, body->transform()->position().y, 1e-4f)
            << "one more step from the last finite state";
        c.spoil(body);
        Frames(20);
        EXPECT_TRUE(Vector3Extension::IsValid(body->transform()->position()));
        EXPECT_TRUE(Vector3Extension::IsValid(body->velocities.current.angular));
        EXPECT_EQ(1, log.Count("non-finite")) << log.Text();
        engine::Object::DestroyImmediate(body->sceneObject());
    }
}

TEST_F(WorldTest, AStepLongerThanTheStabilityBoundIsWarnedOnce) {
    MakeWorld();
    MakeBall("Ball", {0, 10, 0});
    engine::LogCapture log;
    Frames(5);
    EXPECT_EQ(0, log.Count("longer than"));
    engine::Time::setFixedDeltaTime(0.5f);
    // Each frame is given the whole 0.5 s, so it holds one step of the new length. Five such steps
    // must yield a single warning.
    for (int i = 0; i < 5; ++i) engine::Runtime::Frame(0.5f);
    EXPECT_EQ(1, log.Count("fixed step of 0.5 s is longer than the 0.05 s")) << log.Text();
}

TEST_F(WorldTest, NoGravityKeepsAccumulatedForces) {
    MakeWorld();
    auto* body = MakeBody("Floating", {0, 0, 0});
    body->noGravity = true;
    Frames(1);
    // The force equals the body's mass, so the acceleration is 1 and one step adds exactly h to
    // the speed.
    body->AddForce({0.8888f, 0, 0});
    Frames(1);
    EXPECT_NEAR(h, body->velocities.current.linear.x, 1e-6f);
    EXPECT_EQ(0.0f, body->velocities.current.linear.y);
}

TEST_F(WorldTest, ABallComesToRestOnTheGroundAndSleeps) {
    MakeWorld();
    auto* ground = MakeGround();
    auto* ball = MakeBall("Ball", {0, 0.6f, 0});
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        ReportTouches(ground, {ball});
    }
    EXPECT_NEAR(0.5f, ball->transform()->position().y, 0.02f);
    EXPECT_FALSE(ball->autoEnabled());
}


class DeterminismTest : public WorldTest {
public:
    // Builds the scene from nothing so that two runs share no objects. Ball 2, for example, starts
    // at (3, 0.75, 0) with velocity (-1, 0, 1) and spin 2 about z. Each step appends seven floats
    // per ball, so 120 steps give 3 * 7 * 120 = 2520 values.
    std::vector<float> Run(int steps) {
        auto* world = MakeWorld();
        world->GetComponent<GVSurfaceParameters>()->mu = 0.5f;
        auto* ground = MakeGround();
        std::vector<GVRigidbody*> balls;
        for (int i = 0; i < 3; ++i) {
            balls.push_back(MakeBall("Ball", {i * 1.5f, 0.55f + 0.1f * i, 0}));
            balls.back()->velocities.current.linear = {1.0f - i, 0, 0.5f * i};
            balls.back()->velocities.current.angular = {0, 0, 1.0f * i};
        }
        std::vector<float> poses;
        for (int s = 0; s < steps; ++s) {
            Frames(1);
            for (auto* b : balls) ReportTouches(ground, {b});
            for (auto* b : balls) {
                Vector3 p = b->transform()->position();
                engine::Quaternion q = b->transform()->rotation();
                poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
            }
        }
        return poses;
    }
};

// The runtime is reset between the runs and the clock installed again before the second. The sizes
// must match first, because memcmp reads the first run's length from both buffers. Comparing bytes
// is stricter than comparing floats: it even tells 0 from -0.
TEST_F(DeterminismTest, TwoRunsFromSeedZeroGiveBitIdenticalPoses) {
    std::vector<float> first = Run(120);
    engine::Runtime::Reset();
    engine::Time::SetRealtimeClock([this] { return clock; });
    std::vector<float> second = Run(120);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
}

}  // namespace
