// Wheels on the real world: the built-in physics' trigger reports are the only broad phase.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVPlaneCollider.h"
#include "physics/collision/GVWheelCollider.h"
#include "physics/dynamics/GVCollision.h"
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

// Step length in seconds. It serves as both the fixed time step and the frame length, so Steps(50)
// covers one simulated second, and the spring formulas in Build depend on it too.
constexpr float h = 0.02f;

// Scenarios run through real frames. The helpers must place their objects after SetUp has made the
// world and before the first Steps call.
class WheelScenarioTest : public ::testing::Test {
protected:
    GVEngine* world = nullptr;

    // The runtime is reset first, so that the step length and the world are set up on a clean
    // runtime rather than on what an earlier test left.
    void SetUp() override {
        engine::Runtime::Reset();
        engine::Log::SetEcho(false);
        engine::Time::setFixedDeltaTime(h);
        world = SceneObject::Create("World")->AddComponent<GVEngine>();
        // High friction, so that wheels grip and roll instead of sliding; the slope and driving
        // tests depend on it.
        world->defaultSurfaceParameters->mu = 5;
        world->defaultSurfaceParameters->soft_cfm = 1e-4f;
    }
    void TearDown() override { engine::Runtime::Reset(); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::Runtime::Frame(h);
    }
    // The value is taken as the final mass. Both callers add this before the GVRigidbody, so the
    // mass is already there when the body is added.
    static GVMassBehaviour* Mass(SceneObject* go, float mass) {
        auto* mb = go->AddComponent<GVMassBehaviour>();
        mb->computeMode = GVMassBehaviour::ComputeMode::ValueIsFinalMass;
        mb->value = mass;
        return mb;
    }
    /// A wheel body with its platform sphere as trigger volume (sized to r + s at initialisation).
    GVWheelCollider* Wheel(Vector3 hub, Quaternion rotation, float r, float s, float mass) {
        auto* go = SceneObject::Create("Wheel");
        go->transform()->SetPositionAndRotation(hub, rotation);
        go->AddComponent<engine::SphereCollider>();
        Mass(go, mass);
        auto* wheel = go->AddComponent<GVWheelCollider>();
        // The radii are set before any frame runs, because the trigger sphere takes its size from
        // them at initialisation.
        wheel->r = r;
        wheel->s = s;
        go->AddComponent<GVRigidbody>();
        return wheel;
    }
    /// A plane through `point` facing `rotation`'s up; its trigger volume is a slab around it.
    GVPlaneCollider* Ground(Vector3 point = {}, Quaternion rotation = Quaternion::identity) {
        auto* go = SceneObject::Create("Ground");
        go->transform()->SetPositionAndRotation(point, rotation);
        // The slab is centred on the plane and reaches 0.5 to either side of it. It only has to
        // report the overlap; the contact itself comes from the GVPlaneCollider.
        go->AddComponent<engine::BoxCollider>()->setSize({40, 1, 40});
        return go->AddComponent<GVPlaneCollider>();
    }
    // Gathers the contacts of every record that has the collider on either side, since the order
    // within a pair depends on which collider handles it. The result is a copy of what the last
    // step left.
    std::vector<GVContactGeom> ContactsOf(const GVCollider* collider) const {
        std::vector<GVContactGeom> out;
        for (const GVCollision* record : world->collisions)
            if (record->col0.get() == collider || record->col1.get() == collider)
                out.insert(out.end(), record->contactGeoms.begin(), record->contactGeoms.end());
        return out;
    }
};

TEST_F(WheelScenarioTest, AnUprightWheelDroppedOnAPlaneRestsOnItsTube) {
    Ground();
    auto* wheel = Wheel({0, 1, 0}, Quaternion::identity, 0.5f, 0.1f, 1);
    // Two seconds: the 0.4 m fall takes about 0.29 s, and the rest is for settling.
    Steps(100);
    EXPECT_NEAR(0.6f, wheel->transform()->position().y, 0.01f);
    // The wheel's forward is its axle. A dot product above 0.999 allows a lean of about 2.5
    // degrees.
    EXPECT_GT(Vector3::Dot(wheel->transform()->forward(), Vector3::forward), 0.999f) << "still upright";
    const std::vector<GVContactGeom> contacts = ContactsOf(wheel);
    ASSERT_EQ(1u, contacts.size()) << "the bottom of the tube";
    // The side code separates the two shapes of a wheel: 10 for the tube on a plane, 0 where it
    // acts as a sphere, as in the box test.
    EXPECT_EQ(10, contacts[0].side1);
    EXPECT_NEAR(0.0f, contacts[0].pos.y, 0.01f);
    EXPECT_LT(contacts[0].depth, 0.01f);
}

TEST_F(WheelScenarioTest, AWheelRollsDownASlopeWithoutSlipping) {
    const Quaternion tilt = Quaternion::AngleAxis(-10, Vector3::forward);
    Ground({}, tilt);
    const Vector3 normal = tilt * Vector3::up;
    // Gravity's direction with its part along the normal removed. With this tilt the normal is
    // about (0.17, 0.98, 0) and downhill about (0.98, -0.17, 0).
    const Vector3 downhill = Vector3::Normalize(Vector3::ProjectOnPlane(Vector3::down, normal));
    ASSERT_GT(downhill.x, 0.1f);
    // Upright on the slope, axle along z, across the fall line.
    auto* wheel = Wheel(normal * 0.6f, tilt, 0.5f, 0.1f, 1);
    auto* body = wheel->GetComponent<GVRigidbody>();
    const Vector3 start = wheel->transform()->position();
    // One second. At about 0.99 m/s per second the wheel covers roughly 0.5 m, well over the 0.3
    // asked for. Sliding without friction would give about 1.70 m/s and fail the speed check.
    Steps(50);
    const Vector3 travelled = wheel->transform()->position() - start;
    EXPECT_GT(Vector3::Dot(travelled, downhill), 0.3f);
    EXPECT_NEAR(0.0f, Vector3::Dot(travelled, normal), 0.01f) << "on the slope";
    const float along = Vector3::Dot(body->velocities.current.linear, downhill);
    // About the axle I = m (r^2 + 0.75 s^2); rolling on the radius r + s it gains g sin 10 / (1 + I / (m (r + s)^2)),
    // about 0.99 m/s per second.
    EXPECT_NEAR(0.99f, along, 0.1f);
    // Rolling without slip means speed = spin * (r + s), so about 1.65 rad/s here. Only the size
    // of the spin is compared, not its sign.
    EXPECT_NEAR(along / 0.6f, std::fabs(body->velocities.current.angular.z), 0.1f * along / 0.6f) << "rolling";
    EXPECT_NEAR(0.0f, travelled.z, 1e-3f) << "straight down";
}

TEST_F(WheelScenarioTest, AWheelLandsOnABoxAsASphereOfRadiusRPlusS) {
    auto* go = SceneObject::Create("Block");
    go->transform()->setPosition({0, 0.5f, 0});
    go->AddComponent<engine::BoxCollider>()->setSize({2, 1, 2});
    go->AddComponent<GVBoxCollider>();
    // The yaw of 30 degrees must not matter to a sphere. The block's top is at 1, so the hub
    // should rest at 1 + 0.3 + 0.1 = 1.4.
    auto* wheel = Wheel({0, 2, 0}, Quaternion::Euler(0, 30, 0), 0.3f, 0.1f, 1);
    Steps(100);
    EXPECT_NEAR(1.4f, wheel->transform()->position().y, 0.01f);
    const std::vector<GVContactGeom> contacts = ContactsOf(wheel);
    ASSERT_EQ(1u, contacts.size());
    EXPECT_EQ(0, contacts[0].side1);
}

TEST_F(WheelScenarioTest, AWheelDroppedOnAFixedWheelRestsOnItAsTwoSpheres) {
    // This wheel gets no GVRigidbody and so stays at the origin.
    auto* fixed = SceneObject::Create("Fixed wheel");
    fixed->AddComponent<engine::SphereCollider>();
    auto* below = fixed->AddComponent<GVWheelCollider>();
    below->r = 0.4f;
    // The quarter turn crosses the two axles, so the result can't come from the tubes lying in
    // line.
    auto* wheel = Wheel({0, 2, 0}, Quaternion::Euler(0, 90, 0), 0.3f, 0.1f, 1);
    Steps(100);
    EXPECT_NEAR(0.5f + 0.4f, wheel->transform()->position().y, 0.01f);
    // Balanced on top of a sphere, the slightest sideways push would grow, so x must stay at zero.
    EXPECT_NEAR(0.0f, wheel->transform()->position().x, 1e-3f);
    const std::vector<GVContactGeom> contacts = ContactsOf(wheel);
    ASSERT_EQ(1u, contacts.size());
    EXPECT_NEAR(0.5f, contacts[0].pos.y, 0.01f) << "on the lower wheel's sphere";
}

// Adds a sprung four-wheeled vehicle to the scenario. Build is called by each test rather than in
// SetUp, and fills the joint and wheel lists that the tests go through.
class WheeledChassisTest : public WheelScenarioTest {
protected:
    static constexpr float r = 0.2f, s = 0.1f;
    static constexpr float spring = 200, damping = 10;
    GVBoxCollider* chassis = nullptr;
    GVRigidbody* chassisBody = nullptr;
    std::vector<GVHinge2*> joints;
    std::vector<GVWheelCollider*> wheels;

    /// A 2 kg chassis hanging at axle height between four wheels on hinge-2 suspensions.
    void Build() {
        Ground();
        auto* go = SceneObject::Create("Chassis");
        go->transform()->setPosition({0, r + s, 0});
        go->AddComponent<engine::BoxCollider>()->setSize({1, 0.2f, 2});
        Mass(go, 2);
        chassis = go->AddComponent<GVBoxCollider>();
        chassisBody = go->AddComponent<GVRigidbody>();
        // The body must not be put to sleep once it stands still, because the driving test starts
        // its motors only after a second of settling.
        chassisBody->autoDisable.enabled = false;
        for (float x : {-0.7f, 0.7f})
            for (float z : {-0.8f, 0.8f}) {
                // The joint's right is the axle: the wheel's own forward.
                auto* wheel = Wheel({x, r + s, z}, Quaternion::LookRotation(Vector3::right), r, s, 0.25f);
                auto* joint = SceneObject::Create("Suspension")->AddComponent<GVHinge2>();
                joint->transform()->setPosition(wheel->transform()->position());
                joint->body0 = chassisBody;
                joint->body1 = wheel->GetComponent<GVRigidbody>();
                // Turns a spring and damper into the joint's error reduction and softness for this
                // step length: h * spring = 4, so susp_erp = 4 / 14 = 0.286 and susp_cfm = 1 / 14
                // = 0.071. Changing h without these would change the stiffness.
                joint->susp_erp = h * spring / (h * spring + damping);
                joint->susp_cfm = 1 / (h * spring + damping);
                // AddComponent ran before the bodies and position were known. Switching the joint
                // off and on enables it again with them in place.
                joint->setEnabled(false);
                joint->setEnabled(true);
                joints.push_back(joint);
                wheels.push_back(wheel);
            }
    }
};

TEST_F(WheeledChassisTest, StandsLevelOnItsFourSprings) {
    Build();
    Steps(250);
    // Each spring carries a quarter of the chassis.
    const float sag = 2 * 9.81f / 4 / spring;
    // The sag is 2 * 9.81 / 4 / 200 = 0.0245, so the chassis settles near 0.2755. The wheels' own
    // weight goes straight to the ground and doesn't load the springs.
    const Vector3 p = chassis->transform()->position();
    EXPECT_NEAR(r + s - sag, p.y, 0.005f);
    EXPECT_GT(Vector3::Dot(chassis->transform()->up(), Vector3::up), 0.999f) << "level";
    EXPECT_LT(chassisBody->velocities.current.linear.magnitude(), 0.01f) << "at rest";
    // The suspension position is negative when the chassis has sunk below the wheel hubs.
    for (GVHinge2* joint : joints) EXPECT_NEAR(-sag, joint->GetPosition(), 0.005f);
    for (GVWheelCollider* wheel : wheels) {
        EXPECT_NEAR(r + s, wheel->transform()->position().y, 0.01f);
        // The wheel spheres do reach into the chassis: 0.7 - 0.3 = 0.4, inside its half width of
        // 0.5. A second contact would mean that a wheel collides with the body it is hinged to.
        EXPECT_EQ(1u, ContactsOf(wheel).size()) << "the wheels touch the ground only, never the chassis";
    }
}

TEST_F(WheeledChassisTest, DrivesStraightWhenItsAxlesAreTurned) {
    Build();
    // Lets the springs settle first, so that the distance is measured from a standing vehicle.
    Steps(50);
    const Vector3 start = chassis->transform()->position();
    for (GVHinge2* joint : joints) {
        joint->limot1.vel = 360;  // degrees per second
        // Limits the motor's effort, so the wheels take time to reach full speed. That is why two
        // seconds need to give only 2.0 m rather than the full 3.8.
        joint->limot1.fmax = 5;
    }
    Steps(100);
    const Vector3 travelled = chassis->transform()->position() - start;
    // One turn a second on a wheel of radius 0.3 covers about 1.9 m a second.
    EXPECT_GT(std::fabs(travelled.z), 2.0f);
    // The axles lie along x, so the vehicle should move along z. Either direction is accepted,
    // with a sideways drift of at most 5 percent.
    EXPECT_LT(std::fabs(travelled.x), 0.05f * std::fabs(travelled.z));
    EXPECT_NEAR(r + s, chassis->transform()->position().y, 0.05f);
    EXPECT_GT(Vector3::Dot(chassis->transform()->up(), Vector3::up), 0.99f);
}

}  // namespace
