// Scenes on the real world: the built-in physics' trigger reports are the only broad phase.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DebugLines.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVCapsuleCollider.h"
#include "physics/collision/GVPlaneCollider.h"
#include "physics/collision/GVSphereCollider.h"
#include "physics/dynamics/GVCollision.h"
#include "physics/dynamics/GVContact.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVHinge2.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/dynamics/GVSurfaceParameters.h"

using engine::SceneObject;
using engine::Quaternion;
using engine::Vector3;
using namespace GV;

namespace {

// Seconds in one step. SetUp makes it the fixed delta time and Steps the length of a frame, so
// Steps(25) covers 25 * 0.02 = 0.5 s.
constexpr float h = 0.02f;

class ScenarioTest : public ::testing::Test {
protected:
    GVEngine* world = nullptr;

    // Runs once more for each case in the tests that loop over several worlds, so it begins with a
    // reset and then points world at a fresh engine. The echo and the fixed step are set again
    // after each reset.
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Log::SetEcho(false);
        engine::Time::setFixedDeltaTime(h);
        world = SceneObject::Create("World")->AddComponent<GVEngine>();
    }
    // Leaves world holding its old address; only the next SetUp gives it a new one.
    void TearDown() override { engine::Runtime::Reset(); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::Runtime::Frame(h);
    }
    /// A body whose object carries a platform shape of type Shape (its trigger volume) and the engine collider T.
    template <class Shape, class T>
    T* Body(const char* name, Vector3 position, float mass, Quaternion rotation = Quaternion::identity) {
        // The platform shape goes on before the engine collider, because a collider added without
        // one brings its own. GVRigidbody comes last, when the pose, the mass and the collider are
        // in place.
        auto* go = SceneObject::Create(name);
        go->transform()->SetPositionAndRotation(position, rotation);
        go->AddComponent<Shape>();
        auto* mb = go->AddComponent<GVMassBehaviour>();
        // In this mode the number in value is the mass itself. Expected figures such as the load
        // on a suspension spring rest on that.
        mb->computeMode = GVMassBehaviour::ComputeMode::ValueIsFinalMass;
        mb->value = mass;
        auto* collider = go->AddComponent<T>();
        go->AddComponent<GVRigidbody>();
        return collider;
    }
    // The size goes to the platform box alone, once the body is complete; the GVBoxCollider is
    // given none here.
    GVBoxCollider* Box(const char* name, Vector3 position, Vector3 size, float mass) {
        auto* box = Body<engine::BoxCollider, GVBoxCollider>(name, position, mass);
        box->GetComponent<engine::BoxCollider>()->setSize(size);
        return box;
    }
    GVSphereCollider* Ball(const char* name, Vector3 position, float radius, float mass) {
        auto* ball = Body<engine::SphereCollider, GVSphereCollider>(name, position, mass);
        ball->GetComponent<engine::SphereCollider>()->setRadius(radius);
        return ball;
    }
    /// The floor y = 0; its trigger volume is a slab around it.
    GVPlaneCollider* Floor() {
        // The slab reaches from y = -0.5 to 0.5 and 20 units out from the origin on each side. A
        // unit box starting at y = 0.6 has its underside at 0.1, already inside it. No GVRigidbody
        // is added, so the floor is no body of its own.
        auto* go = SceneObject::Create("Floor");
        go->AddComponent<engine::BoxCollider>()->setSize({40, 1, 40});
        return go->AddComponent<GVPlaneCollider>();
    }
    // Has no mass and no GVRigidbody, so it serves as fixed scenery.
    GVBoxCollider* StaticBox(const char* name, Vector3 position, Vector3 size, Quaternion rotation) {
        auto* go = SceneObject::Create(name);
        go->transform()->SetPositionAndRotation(position, rotation);
        go->AddComponent<engine::BoxCollider>()->setSize(size);
        return go->AddComponent<GVBoxCollider>();
    }
    // Adds up the contact points of the pairs that name this collider on either side. The match is
    // by address, so contacts of a child's collider do not count for its parent.
    int ContactsOf(const GVCollider* collider) const {
        int n = 0;
        for (const GVCollision* record : world->collisions)
            if (record->col0.get() == collider || record->col1.get() == collider)
                n += static_cast<int>(record->contactGeoms.size());
        return n;
    }
};

TEST_F(ScenarioTest, ABoxRestsOnAPlaneWithFourContactsAndFallsAsleep) {
    Floor();
    auto* box = Box("Box", {0, 0.6f, 0}, Vector3::one, 1);
    auto* body = box->GetComponent<GVRigidbody>();
    // The gap of 0.1 closes in about 0.14 s, some 7 steps, which leaves the rest of the 25 for
    // settling.
    Steps(25);
    EXPECT_EQ(4, ContactsOf(box));
    EXPECT_NEAR(0.5f, box->transform()->position().y, 0.01f);
    Steps(100);
    // Two more seconds of rest put the body to sleep: it is no longer auto-enabled and its object
    // has moved to the static layer. The height is checked again, since falling asleep must not
    // shift the box.
    EXPECT_FALSE(body->autoEnabled());
    EXPECT_EQ(world->LAYER_STATIC, box->sceneObject()->layer());
    EXPECT_NEAR(0.5f, box->transform()->position().y, 0.01f);
}

TEST_F(ScenarioTest, DrawnContactsShowEachPointItsNormalAndItsDepth) {
    Floor();
    Box("Box", {0, 0.6f, 0}, Vector3::one, 1);
    Steps(25);
    // Called by hand with drawPhysics still off, so the list must stay empty.
    world->DrawContactGeoms();
    EXPECT_TRUE(engine::DebugLines::lines().empty()) << "drawn only when asked for";
    world->drawPhysics = true;
    world->DrawContactGeoms();
    // Normal lines are picked out by their rise of about 0.2; lines with another rise are not
    // counted.
    int normals = 0;
    for (const auto& line : engine::DebugLines::lines())
        if (line.end.y - line.start.y > 0.19f && line.end.y - line.start.y < 0.21f) ++normals;
    EXPECT_EQ(4, normals) << "one upward normal line of 0.2 a corner";
    // This frame still runs with drawing on. The next one runs with it off, so a line left in the
    // list after that would be one that outlived its frame.
    engine::Runtime::Frame(h);
    world->drawPhysics = false;
    engine::Runtime::Frame(h);
    EXPECT_TRUE(engine::DebugLines::lines().empty()) << "a frame's lines end with it";
}

TEST_F(ScenarioTest, ATenBoxStackStandsForTenSeconds) {
    // Contacts stiff enough to carry the stack: with the default softness the ten layers give way as springs and
    // the tower topples like an inverted pendulum.
    world->defaultSurfaceParameters->mu = 1;
    // Must be set before the stepping starts, as the 2 cm height tolerance below depends on it.
    world->defaultSurfaceParameters->soft_cfm = 1e-4f;
    Floor();
    std::vector<GVBoxCollider*> boxes;
    // Centres at 0.5, 1.5 and so on up to 9.5, so the faces just touch and no box has to drop.
    for (int i = 0; i < 10; ++i) boxes.push_back(Box("Box", {0, 0.5f + i * 1.0f, 0}, Vector3::one, 1));
    // Sleeping bodies would hold the tower up by themselves. With this off, the contacts have to
    // carry it through all 500 steps.
    for (auto* box : boxes) box->GetComponent<GVRigidbody>()->autoDisable.enabled = false;
    Steps(500);
    for (int i = 0; i < 10; ++i) {
        const Vector3 p = boxes[i]->transform()->position();
        // Sinking adds up from layer to layer, so for the top box the 0.02 covers the give of ten
        // contact layers together.
        EXPECT_NEAR(0.5f + i, p.y, 0.02f) << "box " << i;
        EXPECT_NEAR(0.0f, p.x, 0.05f) << "box " << i;
        EXPECT_NEAR(0.0f, p.z, 0.05f) << "box " << i;
        // A dot product of 0.999 is a tilt of about 2.6 degrees.
        EXPECT_GT(Vector3::Dot(boxes[i]->transform()->up(), Vector3::up), 0.999f) << "box " << i;
    }
}

TEST_F(ScenarioTest, BoxesAndSpheresSlidingOnAPlaneDecelerateAtMuG) {
    // Friction bounded by each point's own normal force: a box on four points brakes as hard as a sphere on one.
    GVSurfaceParameters& surface = *world->defaultSurfaceParameters;
    surface.mode = GVSurfaceParameters::Approx1_1 | GVSurfaceParameters::Approx1_2;
    Floor();
    for (float mu : {0.2f, 0.5f, 1.0f}) {
        surface.mu = mu;
        // Flat enough not to tip under the friction at its base; the sphere slips for 2 v / (7 mu g), past the
        // measured steps.
        GVCollider* shapes[] = {Box("Box", {0, 0.2f, 0}, {1, 0.4f, 1}, 1), Ball("Ball", {0, 0.5f, 10}, 0.5f, 1)};
        for (GVCollider* shape : shapes) shape->GetComponent<GVRigidbody>()->autoDisable.enabled = false;
        // Half a second to settle on the floor, so that the normal forces are steady before the
        // push.
        Steps(25);
        for (GVCollider* shape : shapes) {
            auto* body = shape->GetComponent<GVRigidbody>();
            // Both shapes start at the same speed, and the ball without spin, so its contact point
            // slides at the full 10 m/s.
            body->velocities.current.linear = {10, 0, 0};
            body->velocities.current.angular = {};
        }
        // The shortest slip is at mu 1: 2 * 10 / (7 * 9.81) = 0.29 s, still longer than the 10 *
        // 0.02 = 0.2 s measured. Raising the count past 14 would let the ball start rolling, and
        // its braking would end.
        const int steps = 10;
        Steps(steps);
        for (GVCollider* shape : shapes) {
            SCOPED_TRACE(std::string(shape->name()) + " mu " + std::to_string(mu));
            const float v = shape->GetComponent<GVRigidbody>()->velocities.current.linear.x;
            // For mu 0.5 the expected braking is 4.905 m/s², so v should be near 10 - 0.2 * 4.905
            // = 9.02. The margin is 2 percent of mu g.
            EXPECT_NEAR(mu * 9.81f, (10 - v) / (steps * h), 0.02f * mu * 9.81f);
            // The next mu creates its pair at the same two places, so this pair has to be gone at
            // once.
            engine::Object::DestroyImmediate(shape->sceneObject());
        }
    }
}

TEST_F(ScenarioTest, ContactsWithoutASurfaceUseTheDefaultValuesWithOneWarning) {
    const char* warning = "no GVSurfaceParameters on the contact";
    for (bool removed : {true, false}) {
        SCOPED_TRACE(removed ? "the world's surface removed" : "a contact set-up handler clearing it");
        // Replaces the world made for the test, so each case starts with its own surface and its
        // own chance to warn.
        SetUp();
        Floor();
        auto* box = Box("Box", {0, 0.5f, 0}, Vector3::one, 1);
        box->GetComponent<GVRigidbody>()->autoDisable.enabled = false;
        Steps(5);
        // Capturing starts after five ordinary steps, so the count covers what happens once the
        // surface is gone.
        engine::LogCapture log;
        if (removed)
            engine::Object::DestroyImmediate(world->defaultSurfaceParameters.get());
        else
            box->contactSetup.Add([](GVCollider*, GVContact* contact) { contact->contactInfo.surface = nullptr; });
        // Fifty steps of contacts without a surface must still give a single warning. The second
        // case expects one as well, so whatever remembers the first warning must not outlast the
        // reset.
        Steps(50);
        EXPECT_EQ(1, log.Count(warning));
        EXPECT_NEAR(0.5f, box->transform()->position().y, 0.02f) << "still resting on the floor";
        TearDown();
    }
}

TEST_F(ScenarioTest, CollidersAddedWithoutAPlatformShapeBringOneAndCollide) {
    Floor();
    auto* go = SceneObject::Create("Ball");
    go->transform()->setPosition({0, 1, 0});
    // No platform shape and no radius are given. The ball resting at 0.5 below shows the radius it
    // ends up with.
    auto* ball = go->AddComponent<GVSphereCollider>();
    go->AddComponent<GVRigidbody>();
    // Has no body and stands apart at x = 5; it is here only to show that a box collider brings
    // its shape too.
    auto* box = SceneObject::Create("Box")->AddComponent<GVBoxCollider>();
    box->transform()->setPosition({5, 0, 0});
    EXPECT_NE(nullptr, go->GetComponent<engine::SphereCollider>());
    EXPECT_NE(nullptr, box->GetComponent<engine::BoxCollider>());
    // Two seconds, while the fall of 0.5 takes about 0.32 s.
    Steps(100);
    EXPECT_NEAR(0.5f, ball->transform()->position().y, 0.02f) << "it lands on the floor instead of falling through";
}

TEST_F(ScenarioTest, APileUpAtOnePointIsHandledUpToTheLimitsWithOneWarning) {
    // 400 spheres at one point pair 79,800 times with one point each (of zero normal: coincident centres give no
    // direction to part them); 200 boxes pair 19,900 times with four points each.
    const struct Case {
        bool boxes;
        int count;
        // The part of the log text that must turn up exactly once for this pile.
        const char* warning;
    } cases[] = {{false, 400, "collider pairs in one step"}, {true, 200, "contact points in one step"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        SetUp();
        // Only counts and limits are checked here, not how well the pile is solved, so one
        // iteration will do.
        world->setNumIterations(1);
        engine::LogCapture log;
        for (int i = 0; i < c.count; ++i) {
            if (c.boxes)
                Box("Box", {}, Vector3::one, 1);
            else
                Ball("Ball", {}, 0.5f, 1);
        }
        Steps(1);
        // Equality, not just a bound: either pile must fill the contacts right up to the limit in
        // its first step.
        EXPECT_EQ(GVEngine::MAXCONTACTSPERSTEP, world->currentContact);
        // Later steps check upper bounds only, as the bodies may have moved apart by then.
        for (int step = 0; step < 3; ++step) {
            Steps(1);
            EXPECT_LE(static_cast<int>(world->collisions.size()), GVEngine::MAXCOLLISIONSPERSTEP);
            EXPECT_LE(world->currentContact, GVEngine::MAXCONTACTSPERSTEP);
        }
        // One warning over all four steps, though the limit may be met again in each.
        EXPECT_EQ(1, log.Count(c.warning)) << log.Text();
        TearDown();
    }
}

TEST_F(ScenarioTest, ASphereRollsDownARampOfBoxes) {
    world->defaultSurfaceParameters->mu = 5;
    Floor();
    // Three boxes laid end to end make a slope falling towards +x.
    const Quaternion tilt = Quaternion::AngleAxis(-15, {0, 0, 1});
    // Turning the offset by the tilt puts the centres along the slope itself. Box 1 lies at x = 2
    // * cos 15° = 1.93 and y = 3 - 2 * sin 15° = 2.48, so the tops join without a step.
    for (int i = 0; i < 3; ++i)
        StaticBox("Ramp", tilt * Vector3(i * 2.0f, 0, 0) + Vector3(0, 3, 0), {2, 0.2f, 2}, tilt);
    // Half the ramp's thickness plus the radius, measured along the slope's normal, so the ball
    // starts just touching the top face.
    auto* ball = Ball("Ball", tilt * Vector3(0, 0.1f + 0.25f, 0) + Vector3(0, 3, 0), 0.25f, 1);
    auto* body = ball->GetComponent<GVRigidbody>();
    const Vector3 start = ball->transform()->position();
    Steps(40);
    const Vector3 p = ball->transform()->position();
    // A solid ball rolling down 15 degrees gains 5/7 * 9.81 * sin 15° = 1.81 m/s², which is 0.58
    // along the slope in 0.8 s and 0.56 in x.
    EXPECT_GT(p.x, start.x + 0.5f) << "it moves down the slope";
    const Vector3 downhill = tilt * Vector3::right;
    const float along = Vector3::Dot(body->velocities.current.linear, downhill);
    EXPECT_GT(along, 0.5f);
    // Rolling without slipping: the spin about the horizontal axis matches the speed over the radius.
    EXPECT_NEAR(along / 0.25f, -body->velocities.current.angular.z, 0.15f * along / 0.25f);
    EXPECT_GT(ContactsOf(ball), 0);
}

TEST_F(ScenarioTest, AChassisOnTwoHinge2WheelsStandsOnItsSuspension) {
    world->defaultSurfaceParameters->mu = 5;
    world->defaultSurfaceParameters->soft_cfm = 1e-4f;
    Floor();
    const float radius = 0.3f;
    // The chassis hangs between its wheels at axle height, so that it has no reason to pitch.
    auto* chassis = Box("Chassis", {0, radius, 0}, {1, 0.2f, 2}, 2);
    auto* chassisBody = chassis->GetComponent<GVRigidbody>();
    chassisBody->autoDisable.enabled = false;
    std::vector<GVHinge2*> joints;
    for (float side : {-1.0f, 1.0f}) {
        auto* wheel = Ball("Wheel", {side * 0.8f, radius, 0}, radius, 0.5f);
        auto* joint = SceneObject::Create("Suspension")->AddComponent<GVHinge2>();
        joint->transform()->setPosition(wheel->transform()->position());
        joint->body0 = chassisBody;
        joint->body1 = wheel->GetComponent<GVRigidbody>();
        // Spring 200, damping 10, mapped onto the suspension row as a spring constant and a damping constant.
        const float k = 200, c = 10;
        // With h * k = 4 and c = 10 this gives 4 / 14 = 0.286, and the softness below 1 / 14 =
        // 0.071.
        joint->susp_erp = h * k / (h * k + c);
        joint->susp_cfm = 1 / (h * k + c);
        // The joint was added before its bodies and suspension values were set. Switching it off
        // and on makes it start again with them in place.
        joint->setEnabled(false);
        joint->setEnabled(true);
        joints.push_back(joint);
    }
    Steps(250);
    // Each wheel carries half the chassis: 9.81 N on a 200 N/m spring.
    const float sag = 9.81f / 200;
    const Vector3 p = chassis->transform()->position();
    // The wheels stay at axle height 0.3 while the chassis sinks by 0.049, to about 0.251.
    EXPECT_NEAR(radius - sag, p.y, 0.005f);
    EXPECT_GT(Vector3::Dot(chassis->transform()->up(), Vector3::up), 0.999f) << "level";
    EXPECT_LT(chassisBody->velocities.current.linear.magnitude(), 0.01f) << "at rest";
    // The joint's position turns negative as the chassis drops below the axle.
    for (GVHinge2* joint : joints) EXPECT_NEAR(-sag, joint->GetPosition(), 0.005f);
}

TEST_F(ScenarioTest, ACapsuleLiesOnThePlaneOnItsChildSpheres) {
    world->defaultSurfaceParameters->soft_cfm = 1e-4f;
    Floor();
    // The platform shape is a plain box around the whole capsule and serves only as its trigger
    // volume.
    auto* capsule = Body<engine::BoxCollider, GVCapsuleCollider>("Capsule", {0, 0.6f, 0}, 1);
    capsule->GetComponent<engine::BoxCollider>()->setSize({1, 1, 3});
    GVSphereCollider* spheres[3];
    // The children are given no positions and no bodies of their own.
    for (auto*& s : spheres) {
        auto* child = SceneObject::Create("Sphere", capsule->transform());
        child->AddComponent<engine::SphereCollider>();
        s = child->AddComponent<GVSphereCollider>();
    }
    // All three links are set before the first step.
    capsule->sphereZP = spheres[0];
    capsule->sphereZ0 = spheres[1];
    capsule->sphereZN = spheres[2];
    Steps(50);
    EXPECT_NEAR(0.5f, capsule->transform()->position().y, 0.01f);
    EXPECT_EQ(0, ContactsOf(capsule)) << "the capsule itself handles no pair";
    for (auto* s : spheres) {
        // One point under each sphere, so three points carry the capsule.
        EXPECT_EQ(1, ContactsOf(s));
        // The children's contacts act on the capsule's body, which is why the capsule can rest
        // without contacts of its own.
        EXPECT_EQ(capsule->GetComponent<GVRigidbody>(), s->gvRigidbody.get());
    }
}

}  // namespace
