/*
 * Checks how rigid bodies fall, rest, take forces and combine colliders, by building small scenes
 * in code and reading them back after a set number of steps. One step is 0.02 s, so 50 steps make
 * a second, and the expected values follow by hand from that and from gravity of 9.81. A pushed
 * force shows in the velocity only after the next step, so the tests push, step and then read.
 * Tolerances leave room for the difference between the exact formula and stepwise integration.
 */
#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine_physics/PhysicsScene.h"

using namespace physics_test;

class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, BoxFallsAndRestsOnStaticBox) {
    StaticBox("Floor", {0, -0.5f, 0}, {4, 1, 4});
    SceneObject* box = DynamicBox("Box", {0, 3, 0});
    auto* rb = box->GetComponent<Rigidbody>();
    // Ten steps are 0.2 s: the speed is about 1.96 m/s and the drop about 0.2 m, well short of the
    // 2.5 m gap, so the box is still in the air.
    Steps(10);
    EXPECT_LT(rb->velocity().y, -1.5f);  // falling under gravity
    Steps(240);
    // The floor's top is at -0.5 + 0.5 = 0, so a resting unit box has its centre at 0.5.
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->transform()->position().x, 0.0f, 0.01f);
    EXPECT_LT(rb->velocity().magnitude(), 0.01f);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_LT(Quaternion::Angle(box->transform()->rotation(), Quaternion::identity), 0.5f);
}

TEST_F(BodyTest, ABodyUnderAParentComesToRestAndSleepsToo) {
    StaticBox("Floor", {0, -0.5f, 0}, {4, 1, 4});
    // The second parent is off the origin, and both are turned by 30 degrees, so an error in
    // converting between world and local pose could show as a drift that keeps the body awake.
    for (Vector3 parentAt : {Vector3(0, 0, 0), Vector3(0.5f, 1.25f, -0.3f)}) {
        SceneObject* holder = SceneObject::Create("Holder");
        holder->transform()->SetPositionAndRotation(parentAt, Quaternion::Euler(0, 30, 0));
        SceneObject* box = DynamicBox("Box", {0, 2, 0});
        box->transform()->SetParent(holder->transform());
        auto* rb = box->GetComponent<Rigidbody>();
        Steps(300);
        EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
        EXPECT_TRUE(rb->IsSleeping()) << "parent at " << parentAt.y;
        // The next pass drops its box on the same spot and again expects height 0.5, so the first
        // box has to be gone by then.
        Object::DestroyImmediate(holder);
    }
}

TEST_F(BodyTest, SphereRollsOffASlope) {
    SceneObject* slope = StaticBox("Slope", {0, 0, 0}, {6, 0.2f, 2});
    slope->transform()->setRotation(Quaternion::Euler(0, 0, -20));  // falls toward +x
    SceneObject* ball = DynamicSphere("Ball", {-1.5f, 1.2f, 0}, 0.3f);
    auto* rb = ball->GetComponent<Rigidbody>();
    Steps(50);
    // Rolling, not sliding: the spin matches the speed along the slope.
    float speed = rb->velocity().magnitude();
    EXPECT_GT(speed, 1.0f);
    EXPECT_NEAR(rb->angularVelocity().magnitude() * 0.3f, speed, 0.2f * speed);
    Steps(150);
    // The slope is 6 m long and tilted by 20 degrees, so its low end is near x = 3 * cos 20 = 2.8
    // and y = -3 * sin 20 = -1. Passing x = 3 and y = -2 means the ball has left it and is
    // falling.
    EXPECT_GT(ball->transform()->position().x, 3.0f);
    EXPECT_LT(ball->transform()->position().y, -2.0f);
}

TEST_F(BodyTest, ScaledObjectsScaleTheirShapes) {
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* tall = DynamicBox("Tall", {-3, 4, 0});
    tall->transform()->setLocalScale({1, 3, 1});
    SceneObject* ball = DynamicSphere("Ball", {3, 4, 0}, 0.5f);
    ball->transform()->setLocalScale({2, 1, 1});  // the largest component scales the radius
    Steps(200);
    // A unit box stretched to 3 m rests with its centre at 1.5. The ball's radius is 0.5 * 2 = 1,
    // so it rests at 1 although only its x scale was changed.
    EXPECT_NEAR(tall->transform()->position().y, 1.5f, 0.03f);
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(tall->GetComponent<Collider>()->bounds().size().y, 3.0f, 1e-3f);
}

TEST_F(BodyTest, ChildCollidersFormOneCompoundBody) {
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* body = DynamicBox("Body", {0, 3, 0});
    SceneObject* foot = SceneObject::Create("Foot", body->transform());
    foot->transform()->setLocalPosition({0, -1.5f, 0});
    // The foot gets a collider but no Rigidbody of its own, so it joins the body of its parent.
    // The nested box below has its own and stays separate even as a child.
    foot->AddComponent<BoxCollider>();
    SceneObject* nested = DynamicBox("Nested", {5, 3, 0});
    nested->transform()->SetParent(body->transform());
    auto* rb = body->GetComponent<Rigidbody>();
    EXPECT_EQ(foot->GetComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_EQ(nested->GetComponent<Collider>()->attachedRigidbody(), nested->GetComponent<Rigidbody>());
    // Two unit boxes: the centre of mass lies between them.
    EXPECT_NEAR(rb->centerOfMass().y, -0.75f, 1e-4f);
    Steps(200);
    // The foot touches first: its centre stops at 0.5, and the body sits 1.5 above it, at 2.
    EXPECT_NEAR(body->transform()->position().y, 2.0f, 0.03f);
    EXPECT_NEAR(foot->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(BodyTest, RemovingTheChildsBodyMakesItPartOfTheParent) {
    SceneObject* parent = DynamicBox("Parent", {0, 0, 0});
    SceneObject* child = DynamicBox("Child", {0, 2, 0});
    child->transform()->SetParent(parent->transform());
    auto* rb = parent->GetComponent<Rigidbody>();
    rb->setUseGravity(false);
    // Without its own Rigidbody the child's collider has to move over to the parent's body at
    // once, since no step runs before the checks.
    Object::DestroyImmediate(child->GetComponent<Rigidbody>());
    EXPECT_EQ(child->GetComponent<Collider>()->attachedRigidbody(), rb);
    // Two equal boxes at y = 0 and y = 2 have their centre of mass at 1. Density 2 over their
    // joint volume of 2 gives mass 4, which shows that the mass too counts both colliders.
    EXPECT_NEAR(rb->centerOfMass().y, 1.0f, 1e-4f);
    rb->SetDensity(2.0f);
    EXPECT_NEAR(rb->mass(), 4.0f, 1e-4f);
}

// Pairs a mode with the speed it should give, so that one test body covers all the modes.
struct ForceCase {
    ForceMode mode;
    float expectedSpeed;  // after one step of a 2 kg body pushed with 10 along x
};

// Deriving from both bases gives the parameterised test the scene helpers as well as GetParam().
class ForceModeTest : public BodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ModesScaleByMassAndTime) {
    SceneObject* box = DynamicBox("Box", {0, 0, 0});
    auto* rb = box->GetComponent<Rigidbody>();
    // Gravity is off so that the second step, which gets no new push, must leave the speed
    // unchanged.
    rb->setUseGravity(false);
    rb->setMass(2.0f);
    rb->AddForce({10, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);  // forces last one step
}

// Force and Acceleration act over the 0.02 s step, the other two at once; Force and Impulse are
// divided by the mass of 2. The speeds are therefore 0.1, 0.2, 5 and 10, all different, so no mode
// can pass for another.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(BodyTest, ForceAtPositionTurnsAndPointVelocityFollows) {
    SceneObject* box = DynamicBox("Box", {0, 0, 0});
    auto* rb = box->GetComponent<Rigidbody>();
    rb->setUseGravity(false);
    // Any angular drag would take a little off the spin within the step and miss the tight
    // tolerance on -6.
    rb->setAngularDrag(0.0f);
    rb->AddForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
    // A push at +x along +z turns about -y (torque = r x F), with the unit cube's inertia 1/6.
    EXPECT_NEAR(rb->angularVelocity().y, -6.0f, 1e-3f);
    // With spin (0, -6, 0) and an arm of 1 m along z, the cross product is (-6, 0, 0). Added to
    // the body's own (0, 0, 1), the point moves at about (-6, 0, 1).
    Vector3 p = rb->worldCenterOfMass() + Vector3(0, 0, 1);
    Vector3 expected = rb->velocity() + Vector3::Cross(rb->angularVelocity(), p - rb->worldCenterOfMass());
    EXPECT_TRUE(rb->GetPointVelocity(p) == expected);
    // The same world point is expressed in the box's space, so both queries must give one world
    // velocity. The conversion comes after the step, when the box has already moved and turned.
    Vector3 local = box->transform()->InverseTransformPoint(p);
    EXPECT_TRUE(rb->GetRelativePointVelocity(local) == expected);
}

TEST_F(BodyTest, TorqueAndRelativeForceUseTheObjectsAxes) {
    SceneObject* box = DynamicBox("Box", {0, 0, 0});
    box->transform()->setRotation(Quaternion::Euler(0, 90, 0));  // local forward is world right
    auto* rb = box->GetComponent<Rigidbody>();
    rb->setUseGravity(false);
    // VelocityChange leaves mass and inertia out, so the numbers passed in come back as speeds: 3
    // along local z, seen as world x, and 2 about y, an axis the turn leaves in place.
    rb->AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
    rb->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().y, 2.0f, 0.02f);
}

TEST_F(BodyTest, KinematicBodiesIgnoreForcesAndGravity) {
    SceneObject* box = DynamicBox("Box", {0, 2, 0});
    auto* rb = box->GetComponent<Rigidbody>();
    rb->setIsKinematic(true);
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);
    Steps(20);
    EXPECT_TRUE(box->transform()->position() == Vector3(0, 2, 0));
    // The impulse given while kinematic must not be stored up: were it released here, the box
    // would shoot upward instead of falling.
    rb->setIsKinematic(false);
    Steps(20);
    // Twenty steps are 0.4 s, so the formula gives a drop of 0.785 m. Updating the speed before
    // the position in each step would give 0.824 m, which the tolerance of 0.05 still admits.
    EXPECT_NEAR(box->transform()->position().y, 2.0f - 0.5f * 9.81f * 0.4f * 0.4f, 0.05f);
}

TEST_F(BodyTest, DragSlowsAndConstraintsFreeze) {
    SceneObject* box = DynamicBox("Box", {0, 0, 0});
    auto* rb = box->GetComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setDrag(1.0f);
    rb->setVelocity({2, 0, 0});
    Steps(50);  // one second
    // Continuous drag of 1 leaves 2 / e = 0.736 after a second. Taking 2% off in each of 50 steps
    // leaves 0.728, hence the tolerance of 0.01.
    EXPECT_NEAR(rb->velocity().x, 2.0f * std::exp(-1.0f), 0.01f);
    // The box still drifts along x at this point, so the freeze has to stop existing motion as
    // well as the new push. Y stays free, and gravity shows that the body is still simulated.
    rb->setConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    rb->setUseGravity(true);
    rb->AddForce({5, 0, 0}, ForceMode::VelocityChange);
    rb->AddTorque({0, 0, 5}, ForceMode::VelocityChange);
    float x = box->transform()->position().x;
    Steps(10);
    EXPECT_NEAR(box->transform()->position().x, x, 1e-4f);
    EXPECT_LT(box->transform()->position().y, -0.1f);
    EXPECT_LT(Quaternion::Angle(box->transform()->rotation(), Quaternion::identity), 1e-3f);
}

TEST_F(BodyTest, WritingTheTransformTeleportsADynamicBody) {
    SceneObject* box = DynamicBox("Box", {0, 10, 0});
    auto* rb = box->GetComponent<Rigidbody>();
    Steps(10);
    Vector3 v = rb->velocity();
    // Only the position is written. The step that follows must take the new place as its start and
    // add gravity to the old speed, not read the jump of 5 m as motion.
    box->transform()->setPosition({5, 10, 0});
    Steps(1);
    EXPECT_NEAR(box->transform()->position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, v.y - 9.81f * 0.02f, 1e-3f);  // keeps falling: the velocity is kept
}

TEST_F(BodyTest, DeactivatingAndReactivatingRestoresABodyAtRest) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject* box = DynamicBox("Box", {0, 5, 0});
    auto* rb = box->GetComponent<Rigidbody>();
    Steps(20);
    ASSERT_LT(rb->velocity().y, -2.0f);
    box->SetActive(false);
    Steps(20);
    // The pose is changed while the box is inactive, so reactivation has to pick up the new
    // transform and not the one it was switched off with.
    box->transform()->setPosition({2, 3, 0});
    box->transform()->setRotation(Quaternion::Euler(0, 30, 0));
    // Out of the simulation: rays pass where it was.
    EXPECT_FALSE(Physics::Raycast({2, 10, 0}, Vector3::down, 8.0f));
    box->SetActive(true);
    // The box was falling faster than 2 m/s when it was switched off, so a zero here shows that
    // the old speed was dropped. No step has run yet, and the ray below must already find the box.
    EXPECT_TRUE(rb->velocity() == Vector3::zero);
    EXPECT_TRUE(rb->angularVelocity() == Vector3::zero);
    EXPECT_TRUE(Physics::Raycast({2, 10, 0}, Vector3::down, 8.0f));
    Steps(1);
    EXPECT_NEAR(box->transform()->position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-3f);  // falls anew from rest
    Steps(200);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(BodyTest, SameInputsGiveTheSameResults) {
    auto run = [this] {
        // Both runs have to start from an empty world, or the boxes of the first would take part
        // in the second.
        Runtime::Reset();
        StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
        std::vector<SceneObject*> boxes;
        for (int i = 0; i < 12; ++i) {
            // The offsets and tilts differ from box to box, so the pile topples with many contacts
            // at once, where a change in solving order would soon show.
            SceneObject* b = DynamicBox("B" + std::to_string(i), {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
            b->transform()->setRotation(Quaternion::Euler(7.0f * i, 13.0f * i, 0));
            boxes.push_back(b);
        }
        boxes.push_back(DynamicSphere("S", {0.1f, 20, 0.1f}));
        Steps(150);
        std::vector<float> out;
        for (SceneObject* b : boxes) {
            Vector3 p = b->transform()->position();
            Quaternion q = b->transform()->rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    // The comparison is exact, with no tolerance: 13 bodies with 7 numbers each give 91 floats,
    // and one differing value fails the test.
    EXPECT_EQ(first, second);
}
