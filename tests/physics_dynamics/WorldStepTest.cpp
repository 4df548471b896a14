#include <cstring>
#include <limits>
#include <vector>

#include "WorldFixture.h"
#include "physics/dynamics/GVContact.h"
#include "physics/dynamics/Vector3Extension.h"

using engine::SceneObject;
using engine::Vector3;
using namespace GV;
using namespace gvtest;

namespace {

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

TEST_F(WorldTest, NoGravityKeepsAccumulatedForces) {
    MakeWorld();
    auto* body = MakeBody("Floating", {0, 0, 0});
    body->noGravity = true;
    Frames(1);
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

TEST_F(DeterminismTest, TwoRunsFromSeedZeroGiveBitIdenticalPoses) {
    std::vector<float> first = Run(120);
    engine::Runtime::Reset();
    engine::Time::SetRealtimeClock([this] { return clock; });
    std::vector<float> second = Run(120);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
}

}  // namespace
