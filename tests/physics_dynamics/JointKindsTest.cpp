/*
 * Checks each concrete joint kind by the solver rows it produces, then runs two joints through
 * real world steps. The fixture joins bodies, forces the pass that captures their rest pose, and
 * asks the joint first for its row count and then for the rows, in the order the solver needs.
 * Tests move a body or the joint object after the capture and compare each row's target speed with
 * the error times erp and step rate. The closing tests let a pendulum swing and a hinged arm fall,
 * so that rows, solver and integration are covered together.
 */
#include <cmath>
#include <vector>

#include "WorldFixture.h"
#include "engine/render/LineRenderer.h"
#include "physics/dynamics/DrawGVDistance.h"
#include "physics/dynamics/GVBall.h"
#include "physics/dynamics/GVDistance.h"
#include "physics/dynamics/GVFixed.h"
#include "physics/dynamics/GVHinge.h"
#include "physics/dynamics/GVHinge2.h"
#include "physics/dynamics/GVHinge3.h"
#include "physics/dynamics/GVSlider.h"
#include "physics/dynamics/GVSolver.h"
#include "physics/dynamics/GVUniversal.h"
#include "physics/dynamics/SetJointSpringAndDamping.h"
#include "physics/dynamics/Vector3Extension.h"

using engine::SceneObject;
using engine::Quaternion;
using engine::Vector3;
using namespace GV;
using namespace gvtest;

namespace {

constexpr float kDeg = 0.017453292f;
constexpr float fps = 50.0f;
// erp * fps with the default erp.
constexpr float k = 0.2f * fps;

Quaternion AboutUp(float degrees) { return Quaternion::AngleAxis(degrees, Vector3::up); }

class JointKindsTest : public WorldTest {
protected:
    GVEngine* world = nullptr;
    GVRigidbody* a = nullptr;
    GVRigidbody* b = nullptr;
    // Eight rows leave room past the largest count used here, six, so a test can look at the row
    // after a joint's last one.
    std::vector<Constraint> J = std::vector<Constraint>(8);
    Info1 info;

    void SetUp() override {
        WorldTest::SetUp();
        world = MakeWorld();
        a = MakeBody("A", {0, 0, 0});
        b = MakeBody("B", {0, 2, 0});
    }
    /// A joint object at `at` joining body1 = first and body0 = second, attached and captured.
    template <class T>
    T* Join(GVRigidbody* first, GVRigidbody* second, Vector3 at = {}) {
        auto* go = SceneObject::Create("Joint");
        // The object is placed before the capture below, since a joint takes the poses of that
        // moment as its rest state. Moving it later shows up as an error.
        go->transform()->setPosition(at);
        auto* joint = go->AddComponent<T>();
        joint->body1 = first;
        joint->body0 = second;
        joint->setEnabled(false);
        joint->setEnabled(true);
        // Attaching alone captures nothing. Until this pending pass has run, a joint that needs
        // its rest pose reports zero rows.
        world->ResetTransformsAndInitColliders();
        return joint;
    }
    /// The joint's rows of this moment, as the solver would ask for them.
    int Rows(GVJoint* joint) {
        // The rate must be in place before getInfo2, which multiplies it into every position
        // error.
        Constraint::fps = fps;
        joint->getInfo1(info);
        // Prefilling on each call wipes what an earlier call left behind, so a row that a joint
        // does not write reads as untouched.
        PrefillRows(J.data(), static_cast<int>(J.size()));
        if (info.m > 0) joint->getInfo2(ConstraintRows(J.data(), info.m));
        return info.m;
    }
};

TEST_F(JointKindsTest, BallRowsPinTheJointPoint) {
    auto* ball = Join<GVBall>(a, nullptr, {0, 1, 0});
    ASSERT_EQ(3, Rows(ball));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(0.0f, J[i].c);
    // Raising the body by 0.1 lifts its anchor above the joint point, so row 1 asks for -0.1 * 10
    // = -1 to bring it back.
    a->transform()->setPosition({0, 0.1f, 0});
    Rows(ball);
    EXPECT_FLOAT_EQ(-0.1f * k, J[1].c);
    EXPECT_EQ(0.0f, J[0].c);
    EXPECT_EQ(0.0f, J[2].c);
    // Without a second body the joint object itself is the fixed end and is read afresh for each
    // set of rows. The anchors now agree in y at 1.1 and differ by 0.5 in x, which gives 5.
    ball->transform()->setPosition({0.5f, 1.1f, 0});
    Rows(ball);
    EXPECT_FLOAT_EQ(0.5f * k, J[0].c) << "moving the joint object drags the anchor";

    auto* between = Join<GVBall>(a, b, {0, 1, 0});
    Rows(between);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(0.0f, J[i].c, 1e-6f);
    EXPECT_EQ(Vector3(0, -1, 0), J[1].J2l);
}

TEST_F(JointKindsTest, JointsWithoutTheirBodiesOrCaptureWriteNoRowsAndReadZero) {
    // The joint still counts as attached through its one body, so it stays in the engine's list
    // and every step meets it. Reporting zero rows is what keeps getInfo2 from being asked for
    // anything.
    auto* lonely = Join<GVBall>(nullptr, b);
    EXPECT_EQ(0, Rows(lonely)) << "body1 missing: attached through body0 alone";
    EXPECT_EQ(1u, world->joints.size());
    Frames(2);  // the step skips it without reading an absent body

    auto* hinge = Join<GVHinge>(nullptr, b);
    // Motor power would normally earn a row of its own. It must not do so while the first body is
    // missing.
    hinge->limot.fmax = 1;
    EXPECT_EQ(0, Rows(hinge));
    EXPECT_EQ(0.0f, hinge->GetAngle());
    EXPECT_EQ(0.0f, hinge->GetAngleRate());

    // Attached but not yet through a pending pass: nothing captured.
    auto* go = SceneObject::Create("Fresh");
    auto* fixed = go->AddComponent<GVFixed>();
    fixed->body1 = a;
    fixed->setEnabled(false);
    fixed->setEnabled(true);
    EXPECT_EQ(0, Rows(fixed));
    world->ResetTransformsAndInitColliders();
    EXPECT_EQ(6, Rows(fixed));

    auto* slider = Join<GVSlider>(a, b);
    EXPECT_EQ(5, Rows(slider));
    // A joint captured with two bodies does not fall back to holding the first one to the world
    // when the second disappears; it drops out with zero rows.
    engine::Object::DestroyImmediate(b->sceneObject());
    EXPECT_EQ(0, Rows(slider)) << "the second body it captured with is gone";
    EXPECT_EQ(0.0f, slider->GetPosition());
}

TEST_F(JointKindsTest, DetachUnlinksTheBodiesItAttachedToWhateverTheFieldsSay) {
    auto* hinge = Join<GVHinge>(a, b);
    ASSERT_EQ(1u, a->jointNodes.size());
    // Clearing the fields while attached shows that detaching relies on the bodies remembered at
    // attach time. Reading the fields here would leave stale nodes on both bodies.
    hinge->body0 = nullptr;
    hinge->body1 = nullptr;
    hinge->setEnabled(false);
    EXPECT_TRUE(world->joints.empty());
    EXPECT_TRUE(a->jointNodes.empty());
    EXPECT_TRUE(b->jointNodes.empty());

    auto* ball = Join<GVBall>(a, b);
    ASSERT_EQ(1u, world->joints.size());
    // Destroying the component has to unlink it just as disabling does, or the engine and the
    // bodies would keep pointers to a dead joint.
    engine::Object::DestroyImmediate(ball);
    EXPECT_TRUE(world->joints.empty());
    EXPECT_TRUE(a->jointNodes.empty());
}

TEST_F(JointKindsTest, FixedRowsHoldPositionAndRotation) {
    auto* weld = Join<GVFixed>(a, b);
    ASSERT_EQ(6, Rows(weld));
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(0.0f, J[i].c, 1e-6f);
    EXPECT_EQ(Vector3(-1, 0, 0), J[0].J2l);
    // A lever of (0, 2, 0) crossed with row 0's x axis gives (0, 0, -2).
    EXPECT_EQ(Vector3(0, 0, -2), J[0].J1a) << "the lever from the second body's centre to the carried point";

    auto* toWorld = Join<GVFixed>(a, nullptr, {1, 0, 0});
    // Turning the joint object after the capture moves the target that the body must follow. Row 4
    // sees 2 * 10 * sin(1 degree), about 0.35.
    toWorld->transform()->setRotation(AboutUp(2));
    Rows(toWorld);
    EXPECT_NEAR(0.0f, J[3].c, 1e-6f);
    EXPECT_NEAR(2 * k * std::sin(1 * kDeg), J[4].c, 1e-5f) << "the turn shows on the world up axis";
    EXPECT_NEAR(0.0f, J[5].c, 1e-6f);
    // The carried point (the first body's centre, 1 to the joint's -x) swings with the joint object.
    const Vector3 carried = toWorld->transform()->TransformPoint({-1, 0, 0});
    // The carried point is 1 from the joint, so a turn of 2 degrees shifts it by about 0.035 in z.
    // The check against zero below makes sure this comparison is not met by two zeros.
    EXPECT_NEAR(k * carried.z, J[2].c, 1e-5f);
    EXPECT_NE(0.0f, J[2].c);
    EXPECT_EQ(Vector3(), J[0].J2l);
}

TEST_F(JointKindsTest, HingeRowsAngleStopsAndMotor) {
    auto* hinge = Join<GVHinge>(a, b, {0, 1, 0});
    ASSERT_EQ(5, Rows(hinge));
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(0.0f, J[i].c, 1e-6f);
    EXPECT_EQ(0.0f, hinge->GetAngle());

    // A quaternion stores half the angle, so 15 degrees here is a turn of 30. Turning the first
    // body counts as positive and turning the second the same way as negative, because the angle
    // is relative.
    a->transform()->setRotation({0, std::sin(15 * kDeg), 0, std::cos(15 * kDeg)});
    EXPECT_NEAR(30.0f, hinge->GetAngle(), 1e-3f);
    EXPECT_NEAR(0.0f, J[3].c, 1e-6f) << "turning about the axis keeps the axes aligned";
    a->transform()->setRotation(Quaternion::identity);
    b->transform()->setRotation({0, std::sin(15 * kDeg), 0, std::cos(15 * kDeg)});
    EXPECT_NEAR(-30.0f, hinge->GetAngle(), 1e-3f);

    b->transform()->setRotation(Quaternion::identity);
    a->transform()->setRotation(AboutUp(50));
    hinge->limot.lostop = -45;
    hinge->limot.histop = 45;
    // The angle of 50 is 5 degrees past the high stop. The stop row follows the hinge's five own
    // rows, and its upper bound of zero lets it push back towards the range but never further out.
    ASSERT_EQ(6, Rows(hinge));
    EXPECT_EQ(2, hinge->limot.limit);
    EXPECT_NEAR(5 * kDeg, hinge->limot.limit_err, 1e-5f);
    EXPECT_EQ(-GV_MAX, J[5].lo);
    EXPECT_EQ(0.0f, J[5].hi);

    hinge->limot.lostop = -GV_MAX;
    hinge->limot.histop = GV_MAX;
    // The count is worked out anew on each call, so the high-stop state left by the previous call
    // must be cleared. A stale limit of 2 would ask for a row that no longer exists.
    EXPECT_EQ(5, Rows(hinge)) << "stops switched off at a stop";
    EXPECT_EQ(0, hinge->limot.limit);
    EXPECT_EQ(-1, J[5].findex);
    EXPECT_EQ(Vector3(), J[5].J1a) << "getInfo2 wrote no sixth row";

    hinge->limot.vel = 180;
    hinge->limot.fmax = 1;
    ASSERT_EQ(6, Rows(hinge));
    // The motor row reuses slot 5. Its speed of 180 degrees per second becomes pi, and its force
    // is bounded by fmax in both directions.
    EXPECT_NEAR(3.1415927f, J[5].c, 1e-5f);
    EXPECT_EQ(-1.0f, J[5].lo);
    EXPECT_EQ(1.0f, J[5].hi);
}

TEST_F(JointKindsTest, HingeTorqueGoesToBothBodiesAboutTheAxis) {
    auto* hinge = Join<GVHinge>(a, b);
    hinge->AddTorque(2);
    EXPECT_EQ(Vector3(0, 2, 0), a->tacc);
    EXPECT_EQ(Vector3(0, -2, 0), b->tacc);
    auto* alone = Join<GVHinge>(b, nullptr);
    // The first hinge has left -2 in this accumulator, so it is cleared before the one-body hinge
    // adds its own torque.
    b->tacc = Vector3{};
    alone->AddTorque(2);
    EXPECT_EQ(Vector3(0, 2, 0), b->tacc);
    b->velocities.current.angular = {0, 3, 0};
    // The rate comes back in radians per second, as the body stores it, whereas GetAngle answers
    // in degrees.
    EXPECT_FLOAT_EQ(3.0f, alone->GetAngleRate());
}

TEST_F(JointKindsTest, SliderRowsPositionStopsAndMotor) {
    auto* slider = Join<GVSlider>(a, b);
    ASSERT_EQ(5, Rows(slider));
    EXPECT_EQ(0.0f, slider->GetPosition());
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(0.0f, J[i].c, 1e-6f);

    slider->limot.lostop = -0.5f;
    slider->limot.histop = 0.5f;
    // The position is measured from the captured pose, so lifting the first body by 0.7 reads 0.7
    // although the bodies started 2 apart. With the stop at 0.5 that leaves an error of 0.2.
    a->transform()->setPosition({0, 0.7f, 0});
    EXPECT_NEAR(0.7f, slider->GetPosition(), 1e-6f);
    ASSERT_EQ(6, Rows(slider));
    EXPECT_EQ(2, slider->limot.limit);
    EXPECT_NEAR(0.2f, slider->limot.limit_err, 1e-6f) << "length units, no degree conversion";
    EXPECT_EQ(Vector3(0, 1, 0), J[5].J1l);
    EXPECT_EQ(Vector3(0, -1, 0), J[5].J2l);

    slider->limot.lostop = -GV_MAX;
    slider->limot.histop = GV_MAX;
    slider->limot.vel = 2;
    slider->limot.fmax = 4;
    ASSERT_EQ(6, Rows(slider));
    // The linear motor's speed is used as given, without the degree conversion that a hinge
    // applies.
    EXPECT_EQ(2.0f, J[5].c);
    EXPECT_EQ(-4.0f, J[5].lo);
    EXPECT_EQ(4.0f, J[5].hi);
}

TEST_F(JointKindsTest, SliderWithoutASecondBodyHoldsTheFirstOnTheAxisLine) {
    // The joint object lies off the body on every axis, yet rows 3 and 4 start at zero: the offset
    // at capture is the rest state, not an error.
    auto* slider = Join<GVSlider>(a, nullptr, {0.3f, -1, 0.2f});
    ASSERT_EQ(5, Rows(slider));
    EXPECT_NEAR(0.0f, J[3].c, 1e-6f);
    EXPECT_NEAR(0.0f, J[4].c, 1e-6f);
    Vector3 p, q;
    // These are the two directions across the slide axis, and rows 3 and 4 measure along them in
    // this order. A shift of 0.1 along the first must show as -1 in row 3 and leave row 4 at zero.
    Vector3Extension::PlaneSpace({0, 1, 0}, p, q);
    a->transform()->setPosition(p * 0.1f);
    Rows(slider);
    EXPECT_NEAR(-0.1f * k, J[3].c, 1e-5f);
    EXPECT_NEAR(0.0f, J[4].c, 1e-5f);
}

class Hinge2Test : public JointKindsTest {
protected:
    GVRigidbody* chassis = nullptr;
    GVRigidbody* wheel = nullptr;
    void SetUp() override {
        JointKindsTest::SetUp();
        chassis = a;
        wheel = b;
        // The wheel moves beside the chassis before any joint is made, so that this becomes the
        // captured rest pose.
        wheel->transform()->setPosition({1, 0, 0});
    }
    template <class T>
    T* Wheel(Vector3 jointAt = {1, 0, 0}) {
        // The wheel joints take body0 as the chassis, the first body of their rows.
        auto* joint = Join<T>(wheel, chassis, jointAt);
        // The suspension value differs from the default erp of 0.2, so a row built with the wrong
        // one of the two gives a different number.
        joint->susp_erp = 0.4f;
        return joint;
    }
    void Steer(float degrees) { wheel->transform()->setRotation(AboutUp(degrees)); }
};

TEST_F(Hinge2Test, RestRowsAndSteeringAngle) {
    auto* joint = Wheel<GVHinge2>();
    // In these joints body0 comes first in the rows, the reverse of the other joints here. Signs
    // and J1 entries therefore belong to the chassis.
    EXPECT_EQ(chassis, joint->firstBody());
    ASSERT_EQ(4, Rows(joint));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(0.0f, J[i].c, 1e-6f);
    EXPECT_EQ(0.0f, joint->MeasureHinge2Angle());
    Steer(20);
    // The angle is that of the first body relative to the second, so a wheel turned by +20 reads
    // -20.
    EXPECT_NEAR(-20.0f, joint->MeasureHinge2Angle(), 1e-3f);
    Steer(-20);
    EXPECT_NEAR(20.0f, joint->MeasureHinge2Angle(), 1e-3f);

    Steer(0);
    joint->susp_preload = 0.05f;
    Rows(joint);
    // The preload acts as an extra length in the suspension row, scaled by the suspension's own
    // erp: 50 * 0.4 * 0.05 = 1.
    EXPECT_NEAR(fps * 0.4f * 0.05f, J[0].c, 1e-5f);
}

TEST_F(Hinge2Test, SteeringStopsAndMotorsSetTheRowCount) {
    auto* joint = Wheel<GVHinge2>();
    joint->limot0.lostop = -60;
    joint->limot0.histop = 60;
    // A wheel turn of 65 reads as -65, which is 5 degrees below the low stop.
    Steer(65);
    ASSERT_EQ(5, Rows(joint));
    EXPECT_EQ(1, joint->limot0.limit);
    EXPECT_NEAR(-5 * kDeg, joint->limot0.limit_err, 1e-5f);
    joint->limot1.fmax = 2;
    joint->limot1.vel = 90;
    // Two optional rows follow the four fixed ones, steering before axle. The axle takes slot 5
    // because the steering stop already holds slot 4.
    ASSERT_EQ(6, Rows(joint));
    EXPECT_EQ(0.0f, J[4].lo) << "row 4: the steering stop";
    EXPECT_NEAR(90 * kDeg, J[5].c, 1e-5f) << "row 5: the axle motor";

    joint->limot0.lostop = -GV_MAX;
    joint->limot0.histop = GV_MAX;
    joint->limot1.fmax = 0;
    EXPECT_EQ(4, Rows(joint)) << "stops switched off at a stop";
    EXPECT_EQ(0, joint->limot0.limit);

    // Motor force alone brings the steering row back at slot 4, with no stop involved.
    joint->limot0.fmax = 1;
    joint->limot0.vel = 30;
    ASSERT_EQ(5, Rows(joint));
    EXPECT_NEAR(30 * kDeg, J[4].c, 1e-5f);
}

TEST_F(Hinge2Test, Hinge3HoldsTheWheelCentreOnTheForwardLine) {
    wheel->transform()->setPosition({1, 0, 0.5f});
    auto* joint = Wheel<GVHinge3>({1, 0, 0});
    // The wheel centre lies 0.5 ahead of the joint object along the forward line, and the capture
    // keeps that distance as the rake.
    EXPECT_NEAR(0.5f, joint->rake, 1e-6f);
    ASSERT_EQ(4, Rows(joint));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(0.0f, J[i].c, 1e-5f) << "row " << i;
    EXPECT_EQ(Vector3(0, 0, -1), J[3].J1a) << "rotToPos 0: the axes' cross product";
    // The mode is read when the rows are built, so it can change without a new capture. Here it
    // reverses the axis of row 3.
    joint->rotToPos = 1;
    Rows(joint);
    EXPECT_EQ(Vector3(0, 0, 1), J[3].J1a) << "rotToPos 1: from the steering axis to the wheel centre";
    Steer(-20);
    EXPECT_NEAR(20.0f, joint->MeasureHinge2Angle(), 1e-3f);

    // The height is set before this joint captures, yet row 0 still reports it. The offset from
    // the forward line is a real error and not part of the rest state: 50 * 0.4 * 0.3 = 6.
    wheel->transform()->setPosition({1, 0.3f, 0.5f});
    Steer(0);
    auto* high = Wheel<GVHinge3>({1, 0, 0});
    Rows(high);
    EXPECT_NEAR(fps * 0.4f * 0.3f, J[0].c, 1e-4f) << "a wheel off the forward line pulls row 0";
}

TEST_F(JointKindsTest, UniversalRowCountsFollowBallStopsAndMotors) {
    auto* joint = Join<GVUniversal>(a, b, {0, 1, 0});
    EXPECT_EQ(3, Rows(joint));
    joint->ball = false;
    joint->limot1.fmax = 1;
    joint->limot1.vel = 10;
    // With the ball part off, its three rows vanish and the axis-1 motor moves up to slot 0. Row
    // numbers depend on what is active, so none may be hard-coded.
    ASSERT_EQ(1, Rows(joint));
    EXPECT_EQ(Vector3(1, 0, 0), J[0].J1a) << "axis 1 is body1's right";
    EXPECT_NEAR(10 * kDeg, J[0].c, 1e-6f);

    joint->ball = true;
    joint->limot1.fmax = 0;
    joint->limot0.lostop = -20;
    joint->limot0.histop = 20;
    joint->limot2.fmax = 1;
    // Turning the second body by +30 reads as -30 on axis 0, 10 degrees past its low stop of -20.
    b->transform()->setRotation(AboutUp(30));
    ASSERT_EQ(5, Rows(joint));
    EXPECT_EQ(1, joint->limot0.limit);
    EXPECT_NEAR(-10 * kDeg, joint->limot0.limit_err, 1e-5f);
    EXPECT_EQ(Vector3(0, 1, 0), J[3].J1a) << "row 3: the axis-0 stop";
    // Axis 1 has neither motor force nor a stop in reach, so it leaves no gap and the axis-2 row
    // follows directly.
    EXPECT_EQ(Vector3(0, 0, -1), J[4].J1a) << "row 4: the axis-2 motor";
}

TEST_F(JointKindsTest, UniversalSplitsTheRelativeRotationLargestAxisFirst) {
    auto* joint = Join<GVUniversal>(a, b);
    Vector3 qaxis;
    float angle;
    b->transform()->setRotation(AboutUp(30));
    // The components are signed turns of the first body relative to the second, so the second
    // body's +30 gives -30, while the separate angle output is the unsigned size of the whole
    // rotation.
    Vector3 angles = joint->getAngles(qaxis, angle);
    EXPECT_NEAR(-30.0f, angles.x, 1e-3f);
    EXPECT_NEAR(0.0f, angles.y, 1e-3f);
    EXPECT_NEAR(0.0f, angles.z, 1e-3f);
    EXPECT_NEAR(30.0f, angle, 1e-3f);

    // The first body turned about its own right axis: the rotation lies on axis 1 alone.
    b->transform()->setRotation(Quaternion::identity);
    a->transform()->setRotation(Quaternion::AngleAxis(-12, Vector3::right));
    angles = joint->getAngles(qaxis, angle);
    EXPECT_NEAR(0.0f, angles.x, 1e-3f);
    EXPECT_NEAR(-12.0f, angles.y, 1e-3f);
    EXPECT_NEAR(0.0f, angles.z, 1e-3f);

    // Axis 1 leaning towards axis 0: the rotation about axis 0 is taken whole, nothing is left for axis 1.
    a->transform()->setRotation(Quaternion::AngleAxis(-36.869898f, {0, 0, 1}));
    // Giving both bodies the same tilt makes the relative rotation zero again, so the 20 degrees
    // added next are the entire difference.
    b->transform()->setRotation(a->transform()->rotation());
    const Quaternion turn = Quaternion::AngleAxis(20, a->transform()->rotation() * Vector3::up);
    // Multiplying from the left applies the turn in world space, which is why its axis was first
    // rotated into world space with the first body.
    b->transform()->setRotation(turn * b->transform()->rotation());
    joint->axis0_ = Axis::Y;
    angles = joint->getAngles(qaxis, angle);
    EXPECT_NEAR(-20.0f, angles.x, 1e-3f);
    EXPECT_NEAR(0.0f, angles.y, 1e-3f);
}

// Every joint writes exactly the rows it counted: the row after its last one stays as the solver left it.
TEST_F(Hinge2Test, EachJointWritesExactlyTheRowsItCounts) {
    std::vector<GVJoint*> joints;
    auto* hinge = Join<GVHinge>(a, nullptr);
    // Equal stops keep a limit row active at whatever angle the hinge has, so the count does not
    // depend on the pose set below.
    hinge->limot.lostop = hinge->limot.histop = 0;
    joints.push_back(hinge);
    auto* slider = Join<GVSlider>(a, b);
    slider->limot.fmax = 1;
    joints.push_back(slider);
    auto* universal = Join<GVUniversal>(a, b);
    universal->limot0.fmax = 1;
    universal->limot2.lostop = universal->limot2.histop = 0;
    joints.push_back(universal);
    auto* wheel = Wheel<GVHinge2>();
    wheel->limot0.fmax = 1;
    wheel->limot1.fmax = 1;
    joints.push_back(wheel);
    auto* wheel3 = Wheel<GVHinge3>();
    wheel3->limot0.lostop = wheel3->limot0.histop = 0;
    joints.push_back(wheel3);
    joints.push_back(Join<GVBall>(a, b));
    joints.push_back(Join<GVFixed>(a, nullptr));
    // The bodies move after every capture, so the joints have real errors to write and a row that
    // lands in the wrong slot carries visible values.
    a->transform()->setRotation(AboutUp(10));
    a->transform()->setPosition({0.1f, 0.1f, 0});
    // Same order as the joints were added: hinge 5 + 1, slider 5 + 1, universal 3 + 2, Hinge2 4 +
    // 2, Hinge3 4 + 1, then ball 3 and fixed 6.
    const int expected[] = {6, 6, 5, 6, 5, 3, 6};
    for (size_t i = 0; i < joints.size(); ++i) {
        Constraint::fps = fps;
        joints[i]->getInfo1(info);
        EXPECT_EQ(expected[i], info.m) << joints[i]->type().name;
        PrefillRows(J.data(), static_cast<int>(J.size()));
        // Prefilling leaves c at zero, which a stray write could also produce. An odd marker value
        // reveals any write past the last counted row.
        for (auto& row : J) row.c = 12345;
        joints[i]->getInfo2(ConstraintRows(J.data(), info.m));
        EXPECT_EQ(12345.0f, J[info.m].c) << joints[i]->type().name;
        EXPECT_EQ(Vector3(), J[info.m].J1l) << joints[i]->type().name;
        EXPECT_EQ(Vector3(), J[info.m].J1a) << joints[i]->type().name;
    }
}

class DistanceTest : public JointKindsTest {
protected:
    SceneObject* pivot = nullptr;
    GVDistance* Rope(float target, bool low, bool high) {
        pivot = SceneObject::Create("Pivot");
        // The rope is attached before its end point and limits are set. That works because they
        // are read when the rows are requested.
        auto* rope = Join<GVDistance>(a, nullptr);
        rope->endPoint0 = pivot->transform();
        rope->targetDistance = target;
        rope->lowLimit = low;
        rope->highLimit = high;
        return rope;
    }
};

TEST_F(DistanceTest, OneRowOnlyWhileAnOnLimitIsViolated) {
    // A row's bounds follow from which limits are on. With both it works two ways; with the high
    // limit alone lo is 0, so it can only draw the ends together; with the low limit alone hi is
    // 0, so it can only push them apart. A gap exactly at the target needs no row.
    const struct {
        bool low, high;
        float gap;
        int rows;
        float lo, hi;
    } cases[] = {{true, true, 2.5f, 1, -GV_MAX, GV_MAX}, {true, true, 2.0f, 0, 0, 0},
                 {false, true, 1.0f, 0, 0, 0},          {false, true, 3.0f, 1, 0, GV_MAX},
                 {true, false, 3.0f, 0, 0, 0},          {true, false, 1.0f, 1, -GV_MAX, 0}};
    for (const auto& c : cases) {
        auto* rope = Rope(2, c.low, c.high);
        pivot->transform()->setPosition({0, c.gap, 0});
        ASSERT_EQ(c.rows, Rows(rope)) << c.low << c.high << " " << c.gap;
        if (c.rows == 0) continue;
        // A gap of 3 against a target of 2 gives 50 * 0.2 * 1 = 10, and a gap of 1 gives -10.
        EXPECT_NEAR(fps * 0.2f * (c.gap - 2), J[0].c, 1e-5f);
        EXPECT_EQ(c.lo, J[0].lo);
        EXPECT_EQ(c.hi, J[0].hi);
        EXPECT_EQ(Vector3(0, 1, 0), J[0].J1l) << "from end 1 towards end 0";
        EXPECT_EQ(Vector3(), J[0].J2l);
    }
    auto* rope = Rope(-1, true, true);
    // A negative target is read back as zero, since a distance cannot be less than that.
    EXPECT_EQ(0.0f, rope->TargetDistance());
}

TEST_F(DistanceTest, AnEndWithoutABodyFollowsItsObject) {
    auto* rope = Rope(1, true, true);
    pivot->transform()->setPosition({3, 0, 0});
    ASSERT_EQ(1, Rows(rope));
    EXPECT_EQ(Vector3(1, 0, 0), J[0].J1l);
    // The pivot is 3 away with a target of 1, so the error of 2 gives a speed of 20.
    EXPECT_NEAR(fps * 0.2f * 2, J[0].c, 1e-5f);
    EXPECT_EQ(Vector3(), J[0].J1a) << "without endPoint1 the rope is tied to the centre";

    // Reading Distance between steps leaves the step's axis and distance alone.
    pivot->transform()->setPosition({0, 5, 0});
    EXPECT_FLOAT_EQ(5.0f, rope->Distance());
    // getInfo2 runs here without a new getInfo1, so it must still use the x axis stored by the
    // last count. If Distance overwrote that state, the row would point along y.
    rope->getInfo2(ConstraintRows(J.data(), 1));
    EXPECT_EQ(Vector3(1, 0, 0), J[0].J1l);
}

TEST_F(DistanceTest, CoincidingEndsOrNothingToReadGiveNoRowAndOneWarning) {
    engine::LogCapture log;
    auto* rope = Rope(1, true, true);
    // Both ends are at the origin, so there is no direction to build a row along and the joint
    // gives none. The second call shows that the warning is not repeated on every step.
    EXPECT_EQ(0, Rows(rope));
    EXPECT_EQ(0, Rows(rope));
    EXPECT_EQ(1, log.Count("ends coincide"));

    rope->endPoint0 = nullptr;
    // With no second body and no end point, this rope has nothing at its far end to measure to.
    auto* loose = Join<GVDistance>(a, nullptr);
    loose->targetDistance = 1;
    EXPECT_EQ(0, Rows(loose));
    EXPECT_EQ(0, Rows(loose));
    EXPECT_EQ(1, log.Count("neither a body nor an end point"));
}

TEST_F(DistanceTest, TheDisplayDrawsFromEndZeroToEndOne) {
    auto* go = SceneObject::Create("Drawn");
    go->AddComponent<DrawGVDistance>();
    // Adding the display also brings in the rope and the line renderer, so both are fetched here
    // instead of being added.
    auto* rope = go->GetComponent<GVDistance>();
    auto* line = go->GetComponent<engine::LineRenderer>();
    ASSERT_NE(nullptr, rope);
    ASSERT_NE(nullptr, line);
    rope->body0 = b;
    rope->body1 = a;
    // Without gravity the bodies stay where they were put. They start exactly 2 apart, the target,
    // so the rope does not move them either.
    a->noGravity = b->noGravity = true;
    rope->targetDistance = 2;
    Frames(1);
    EXPECT_EQ(Vector3(0, 2, 0), line->GetPosition(0));
    EXPECT_EQ(Vector3(0, 0, 0), line->GetPosition(1));
    // The next gap of 1.5 is below the target. With the low limit on, the rope would push the ends
    // apart and the drawn point would drift.
    rope->lowLimit = false;
    b->transform()->setPosition({0, 1.5f, 0});
    Frames(1);
    EXPECT_EQ(Vector3(0, 1.5f, 0), line->GetPosition(0));
}

TEST_F(WorldTest, SpringAndDampingRefusesANonPositiveSumAndAMissingJoint) {
    MakeWorld();
    engine::LogCapture log;
    auto* go = SceneObject::Create("Spring");
    auto* joint = go->AddComponent<GVBall>();
    auto* spring = go->AddComponent<SetJointSpringAndDamping>();
    spring->spring = -100;  // h * spring + damping = -1
    Frames(3);
    // The refused pair leaves the joint's defaults in place, and three frames log one warning.
    // Dividing by a sum of -1 would have given a negative cfm.
    EXPECT_FLOAT_EQ(GVJoint::DEFAULT_CFM, joint->cfm);
    EXPECT_FLOAT_EQ(GVJoint::DEFAULT_ERP, joint->erp);
    EXPECT_EQ(1, log.Count("must be positive"));
    // A refusal is not final: once the sum is positive again, the next frame writes the new
    // values.
    spring->spring = 1;
    Frames(1);
    EXPECT_FLOAT_EQ(1.0f / 1.02f, joint->cfm);

    SceneObject::Create("Nothing to drive")->AddComponent<SetJointSpringAndDamping>();
    Frames(2);
    EXPECT_EQ(1, log.Count("finds no GVJoint"));
}

// The world's own step: a rod of length 1 swings with the period of an ideal pendulum, since it pulls on the
// body's centre.
TEST_F(WorldTest, DistanceRodPendulumKeepsTheIdealPeriod) {
    MakeWorld();
    const float L = 1.0f, g = 9.81f;
    auto* pivot = engine::SceneObject::Create("Pivot");
    // The bob starts 10 degrees from the vertical at exactly rod length, so the first step has no
    // distance error to correct.
    auto* bob = MakeBody("Bob", {L * std::sin(10 * kDeg), -L * std::cos(10 * kDeg), 0});
    auto* rod = engine::SceneObject::Create("Rod")->AddComponent<GVDistance>();
    rod->body1 = bob;
    rod->endPoint0 = pivot->transform();
    rod->targetDistance = L;
    rod->setEnabled(false);
    rod->setEnabled(true);
    std::vector<float> crossings;
    float previous = bob->transform()->position().x;
    for (int step = 1; step <= 600; ++step) {
        Frames(1);
        float x = bob->transform()->position().x;
        // Crossings from negative to positive x happen once per swing period. The moment within
        // the step is interpolated: from -0.01 to 0.03 the fraction is 0.01 / 0.04 = 0.25, which
        // keeps the step size from limiting the precision.
        if (previous < 0 && x >= 0) crossings.push_back((step - 1 + previous / (previous - x)) * h);
        previous = x;
        ASSERT_NEAR(L, bob->transform()->position().magnitude(), 0.01f);
    }
    ASSERT_GE(crossings.size(), 4u);
    // Averaging over the whole span divides the remaining timing error by the number of periods.
    // The ideal value for length 1 is about 2.006 seconds, and 2 percent of deviation is accepted.
    const float period = (crossings.back() - crossings.front()) / static_cast<float>(crossings.size() - 1);
    EXPECT_NEAR(2 * 3.1415927f * std::sqrt(L / g), period, 0.02f * 2 * 3.1415927f * std::sqrt(L / g));
}

TEST_F(WorldTest, HingeArmFallsToItsLowStopAndRestsThere) {
    MakeWorld();
    auto* arm = MakeBody("Arm", {1, 0, 0});
    auto* hinge = engine::SceneObject::Create("Hinge")->AddComponent<GVHinge>();
    // The axis and stops are set before the joint is switched on again, so that the capture
    // already sees the z axis.
    hinge->axis = Axis::Z;
    hinge->limot.lostop = -30;
    hinge->limot.histop = 30;
    hinge->body1 = arm;
    hinge->setEnabled(false);
    hinge->setEnabled(true);
    Frames(250);
    // The arm starts level at angle 0 and falls until the low stop carries it. The stop is a
    // corrected constraint rather than an exact clamp, hence the tolerance of one degree.
    EXPECT_NEAR(-30.0f, hinge->GetAngle(), 1.0f);
    EXPECT_LT(arm->velocities.current.angular.magnitude(), 0.05f);
    const Vector3 tip = arm->transform()->position();
    // At 30 degrees below level, an arm of length 1 has its centre at y = -sin(30 degrees) = -0.5.
    // This checks the hinge's pivot as well as its angle.
    EXPECT_NEAR(-0.5f, tip.y, 0.02f) << "the arm hangs 30 degrees below the horizontal";
}

}  // namespace
