/*
 * Steps bodies through frames of a small world and compares the mass, pose, velocity and sleep
 * state they end with to values worked out by hand. A scene is built first, with its colliders and
 * mass components in place, and a call to Frames then turns it into body state. Velocities and
 * sleep flags are written between frames, so that the next frame starts from known values.
 * Hierarchy queries such as depth, ordering and collider lists are read directly, with no frame in
 * between.
 */
#include <cmath>

#include "WorldFixture.h"
#include "physics/dynamics/TransformExtension.h"

using engine::SceneObject;
using engine::Quaternion;
using engine::Vector3;
using namespace GV;
using namespace gvtest;

namespace {

// The mode and value are written after AddComponent, so a creation hook that runs inside that call
// sees the component's defaults instead.
GVMassBehaviour* AddSphereMass(SceneObject* go, float mass, GVMassBehaviour::ComputeMode mode) {
    auto* mb = go->AddComponent<GVMassBehaviour>();
    mb->computeMode = mode;
    mb->value = mass;
    go->AddComponent<TestBall>();
    return mb;
}

// Two unit masses at x = 1 and x = 3 have their centre at (1 + 3) / 2 = 2, so the body's origin
// moves there. The body also loses its 30 degree turn, while the spheres must stay where they were
// in the world.
TEST_F(WorldTest, SetMassMovesTheBodyToTheCentreOfItsChildColliders) {
    MakeWorld();
    auto* body = MakeBody("Body", {0, 0, 0});
    body->transform()->setRotation(Quaternion::Euler(0, 30, 0));
    SceneObject* spheres[2];
    const Vector3 at[2] = {{1, 0, 0}, {3, 0, 0}};
    for (int i = 0; i < 2; ++i) {
        spheres[i] = SceneObject::Create("Sphere", body->transform());
        // This sets a world position, so the parent's turn does not shift the centre that the test
        // expects.
        spheres[i]->transform()->setPosition(at[i]);
        AddSphereMass(spheres[i], 1, GVMassBehaviour::ComputeMode::ValueIsFinalMass);
    }
    Frames(1);
    // The pose before the step is compared, because the body may already have moved by the end of
    // the frame.
    EXPECT_EQ(Vector3(2, 0, 0), body->previousPosition);
    EXPECT_EQ(Quaternion::identity, body->previousRotation);
    for (int i = 0; i < 2; ++i) {
        // Taking off the body's present position and adding the earlier one removes the motion of
        // the step, which the spheres shared as children.
        Vector3 p = spheres[i]->transform()->position() - body->transform()->position() + body->previousPosition;
        EXPECT_EQ(at[i], p) << "children keep their world poses";
    }
    EXPECT_FLOAT_EQ(2.0f, body->mass->mass);
    EXPECT_EQ(Vector3(), body->mass->cog);
    // Each ball has 2/5 * 1 * 0.5^2 = 0.1 about its own centre and gains 1 * 1^2 from its distance
    // to the common centre, 2.2 in total.
    EXPECT_NEAR(2 * 0.1f + 2 * 1.0f, body->mass->I.m[1][1], 1e-5f) << "two balls of radius 0.5, one unit off the centre";
}

// With the mass component on the body itself there is nothing to recentre. The 45 degree turn
// therefore survives, unlike the turn of a body whose mass comes from its children.
TEST_F(WorldTest, ASingleMassBehaviourOnTheBodyIsCopiedAndThePoseKept) {
    MakeWorld();
    auto* body = MakeBall("Ball", {1, 2, 3});
    body->transform()->setRotation(Quaternion::Euler(0, 0, 45));
    body->GetComponent<GVMassBehaviour>()->value = 3;
    Frames(1);
    EXPECT_FLOAT_EQ(3.0f, body->mass->mass);
    EXPECT_EQ(Vector3(1, 2, 3), body->previousPosition);
    EXPECT_EQ(Quaternion::Euler(0, 0, 45), body->previousRotation);
}

// Neither sphere contributes mass, so there is no centre to move to and the body stays at the
// origin, although the spheres lie to one side of it. Gravity is off so that the position after
// the frame can be compared directly.
TEST_F(WorldTest, ZeroMassCollidersGiveTheFallbackBoxWithoutMovingTheBody) {
    MakeWorld();
    auto* body = MakeBody("Body", {0, 0, 0});
    body->noGravity = true;
    for (float x : {1.0f, 3.0f}) {
        auto* go = SceneObject::Create("Sphere", body->transform());
        go->transform()->setPosition({x, 0, 0});
        AddSphereMass(go, 1, GVMassBehaviour::ComputeMode::DoNotCompute);
    }
    Frames(1);
    EXPECT_EQ(Vector3(0, 0, 0), body->transform()->position());
    EXPECT_NEAR(0.8888f, body->mass->mass, 1e-7f);
    // A box with unit sides has m * (1 + 1) / 12 about each axis, here about 0.148.
    EXPECT_NEAR(0.8888f * 2 / 12, body->mass->I.m[0][0], 1e-6f);
}

// A value of 0 becomes 1 in the two computing modes and stays 0 under DoNotCompute, where zero is
// a legitimate setting.
TEST_F(WorldTest, MassBehaviourReplacesANonPositiveValueUnlessItDoesNotCompute) {
    const struct {
        GVMassBehaviour::ComputeMode mode;
        float value;
    } cases[] = {{GVMassBehaviour::ComputeMode::ValueIsDensity, 1},
                 {GVMassBehaviour::ComputeMode::ValueIsFinalMass, 1},
                 {GVMassBehaviour::ComputeMode::DoNotCompute, 0}};
    for (auto c : cases) {
        // Created on an inactive object, so the creation hook runs with the scene's values on activation.
        auto* go = SceneObject::Create("Mass");
        go->SetActive(false);
        auto* mb = go->AddComponent<GVMassBehaviour>();
        mb->computeMode = c.mode;
        mb->value = 0;
        go->SetActive(true);
        EXPECT_EQ(c.value, mb->value);
    }
}

TEST_F(WorldTest, DampingSpinAndPointVelocity) {
    MakeWorld();
    auto* body = MakeBody("Spinner", {0, 0, 0});
    body->noGravity = true;
    Frames(1);
    body->linearDamping = 0.1f;
    body->velocities.current.angular = {0, 0, 1};
    // The linear velocity is still zero here, so the result is purely spin cross offset: (0, 0, 1)
    // x (1, 0, 0) = (0, 1, 0).
    EXPECT_EQ(Vector3(0, 1, 0), body->GetPointVel({1, 0, 0}));
    body->velocities.current.linear = {1, 0, 0};
    Frames(1);
    // One step keeps 1 - 0.1 of the linear speed. The spin has to stay at 1, since linearDamping
    // does not apply to it.
    EXPECT_FLOAT_EQ(0.9f, body->velocities.current.linear.x);
    EXPECT_FLOAT_EQ(1.0f, body->velocities.current.angular.z);
    Quaternion q = body->transform()->rotation();
    // The rotation must still have unit length after integration, and a positive spin about z must
    // give a positive z part.
    EXPECT_NEAR(1.0f, q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1e-6f);
    EXPECT_GT(q.z, 0.0f);
}

// With zero samples the sampled average stays at zero. That must not be mistaken for a body at
// rest, or this one would fall asleep while moving at speed 1.
TEST_F(WorldTest, NoSamplesMeansNoAveragingAndNoSleep) {
    MakeWorld();
    auto* body = MakeBody("Body", {0, 0, 0});
    body->autoDisable.average_samples = 0;
    body->noGravity = true;
    SceneObject::Create("Link")->AddComponent<TestJoint>()->body1 = body;
    body->velocities.current.linear = {1, 0, 0};
    Frames(20);
    EXPECT_EQ(Vector3(), body->velocities.average.linear);
    EXPECT_TRUE(body->autoEnabled());
    // Each step keeps 0.9 of the old average and adds 0.1 of the speed 1, which after 20 steps
    // gives 1 - 0.9^20, about 0.878.
    EXPECT_NEAR(1 - std::pow(0.9f, 20), body->velocities.average10.linear.x, 1e-5f) << "the ten-step average runs on";
}

// The depth counts the object itself, so a root has 1. It changes as soon as SetParent returns,
// and the shallower body sorts first.
TEST_F(WorldTest, BodiesIntegrateParentsFirstAndReParentingUpdatesTheDepth) {
    MakeWorld();
    auto* parent = MakeBody("Parent", {0, 0, 0});
    auto* child = MakeBody("Child", {1, 0, 0});
    EXPECT_EQ(1, child->depthInHierarchy);
    child->transform()->SetParent(parent->transform());
    EXPECT_EQ(2, child->depthInHierarchy);
    EXPECT_EQ(-1, parent->CompareTo(*child));
    EXPECT_EQ(1, child->CompareTo(*parent));
    auto* sibling = MakeBody("Sibling", {0, 0, 0});
    // Bodies of equal depth are ordered by instance ID, which keeps the order definite between
    // different bodies.
    EXPECT_EQ(parent->GetInstanceID() < sibling->GetInstanceID() ? -1 : 1, parent->CompareTo(*sibling));

    // The child sleeps; its parent falls and carries it, and the child's own step puts it back afterwards.
    SceneObject::Create("Link")->AddComponent<TestJoint>()->body1 = child;
    Frames(1);
    child->setAutoEnabled(false);
    // Read after the first frame, so what the child did while awake does not count as drift.
    Vector3 before = child->transform()->position();
    Frames(3);
    EXPECT_EQ(before, child->transform()->position());
    EXPECT_LT(parent->transform()->position().y, 0.0f);
}

// A body owns the colliders on its own object and on children without a body, its own coming
// first. A collider below a nested body belongs to that nearer body.
TEST_F(WorldTest, CollidersSkipNestedBodies) {
    MakeWorld();
    auto* body = MakeBody("Body", {0, 0, 0});
    auto* own = body->sceneObject()->AddComponent<TestBall>();
    auto* child = SceneObject::Create("Child", body->transform())->AddComponent<TestBall>();
    auto* nested = MakeBody("Nested", {0, 0, 0});
    nested->transform()->SetParent(body->transform());
    auto* nestedCollider = SceneObject::Create("NestedCollider", nested->transform())->AddComponent<TestBall>();
    auto colliders = body->Colliders();
    ASSERT_EQ(2u, colliders.size());
    EXPECT_EQ(own, colliders[0]);
    EXPECT_EQ(child, colliders[1]);
    EXPECT_EQ(nested, nestedCollider->GetGVRigidbody());
}

TEST_F(WorldTest, AnAwakeBodyPullsASleepingOneIntoItsIslandAndWakesIt) {
    auto* world = MakeWorld();
    auto* a = MakeBody("A", {0, 0, 0});
    auto* b = MakeBody("B", {0, 1, 0});
    a->noGravity = b->noGravity = true;
    // With automatic disabling off, the sleep changes seen below come from the explicit calls and
    // from the joint's island.
    world->handleAutoDisablingOfBodies = false;
    auto* joint = SceneObject::Create("Joint")->AddComponent<TestJoint>();
    joint->body0 = a;
    joint->body1 = b;
    Frames(1);
    b->setAutoEnabled(false);
    // The object's layer follows the sleep state: 8 while asleep and 9 while awake.
    EXPECT_EQ(8, b->sceneObject()->layer());
    Frames(1);
    EXPECT_TRUE(b->autoEnabled());
    EXPECT_EQ(9, b->sceneObject()->layer());
    // With both ends asleep there is no awake body to start an island from, so the joint alone
    // must not wake them.
    a->setAutoEnabled(false);
    b->setAutoEnabled(false);
    Frames(1);
    EXPECT_FALSE(a->autoEnabled());
    EXPECT_FALSE(b->autoEnabled());
}

// This test has no fixture, so it resets the runtime itself, before to start from an empty scene
// and after to leave nothing for later tests.
TEST(TransformExtension, DepthAxesAndColours) {
    engine::Runtime::Reset();
    auto* root = SceneObject::Create("Root");
    auto* child = SceneObject::Create("Child", root->transform());
    EXPECT_EQ(1, TransformExtension::GetDepthInHierarchy(root->transform()));
    EXPECT_EQ(2, TransformExtension::GetDepthInHierarchy(child->transform()));
    // A value outside the enum must fall through to a zero axis and an opaque black instead of
    // indexing past the known axes.
    const Axis bad = static_cast<Axis>(7);
    EXPECT_EQ(Vector3(), TransformExtension::GetAxis(bad));
    EXPECT_EQ(Vector3(), TransformExtension::GetAxis(root->transform(), bad));
    EXPECT_EQ(Vector3(0, 0, 1), TransformExtension::GetAxis(Axis::Z));
    engine::Color black = TransformExtension::GetColor(root->transform(), bad);
    EXPECT_EQ(0.0f, black.r + black.g + black.b);
    EXPECT_EQ(1.0f, black.a);
    // A null transform is accepted when asking for a colour.
    EXPECT_EQ(1.0f, TransformExtension::GetColor(nullptr, Axis::Y).g);
    engine::Runtime::Reset();
}

}  // namespace
