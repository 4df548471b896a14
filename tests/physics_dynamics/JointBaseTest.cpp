/*
 * Exercises the parts that joints share without running a solver sweep: row builders, attach and
 * detach, the limit motor, the spring setting and the collider switches. The fixture puts A at the
 * origin and B two units above it, sets the step rate and prefills four rows. A test then joins
 * the bodies, lets one builder write into those rows and reads back the Jacobians, bounds and
 * target speeds. The switch and stop-test cases need no world, so they stand apart from the
 * fixture.
 */
#include <cmath>
#include <stdexcept>
#include <vector>

#include "WorldFixture.h"
#include "physics/dynamics/GVJointLimitMotor.h"
#include "physics/dynamics/GVSolver.h"
#include "physics/dynamics/SetJointSpringAndDamping.h"

using engine::SceneObject;
using engine::Quaternion;
using engine::Vector3;
using namespace GV;
using namespace gvtest;

namespace {

// Exposes the base's row builders.
class BallRows : public TestJoint {
    ENGINE_COMPONENT(BallRows, TestJoint)
public:
    using GVJoint::setBall;
    using GVJoint::setFixedOrientation;
};

class JointTest : public WorldTest {
protected:
    GVRigidbody* a = nullptr;
    GVRigidbody* b = nullptr;
    std::vector<Constraint> rows = std::vector<Constraint>(4);

    void SetUp() override {
        WorldTest::SetUp();
        MakeWorld();
        a = MakeBody("A", {0, 0, 0});
        b = MakeBody("B", {0, 2, 0});
        // This rate is static, so every builder shares it. An error becomes a row's target speed
        // as c = erp * fps * error, and 50 matches a step of 0.02.
        Constraint::fps = 50.0f;
        PrefillRows(rows.data(), 4);
    }
    template <class T = TestJoint>
    T* Join(GVRigidbody* first, GVRigidbody* second) {
        auto* joint = SceneObject::Create("Joint")->AddComponent<T>();
        joint->body1 = first;
        joint->body0 = second;
        // The bodies are assigned after AddComponent, so the joint is switched off and on again to
        // attach with both fields set.
        joint->setEnabled(false);
        joint->setEnabled(true);
        return joint;
    }
};

TEST_F(JointTest, BallRowsWithoutASecondBodyPinToTheJointsPosition) {
    auto* joint = Join<BallRows>(a, nullptr);
    joint->transform()->setPosition({0, 1, 0});
    // Body A's anchor (0, 1, 0) lands exactly on the joint object, so the position error and with
    // it c are zero.
    joint->setBall(ConstraintRows(rows.data(), 3), {0, 1, 0}, {});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(0.0f, rows[i].c);
        EXPECT_EQ(Vector3(), rows[i].J2l);
        EXPECT_FLOAT_EQ(1e-5f, rows[i].cfm);
    }
    // The angular part is the lever crossed with the row's axis: (0, 1, 0) x (1, 0, 0) = (0, 0,
    // -1), and for the z row (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    EXPECT_EQ(Vector3(0, 0, -1), rows[0].J1a);
    EXPECT_EQ(Vector3(1, 0, 0), rows[2].J1a);
}

TEST_F(JointTest, BallRowsPullAnchorsTogether) {
    auto* joint = Join<BallRows>(a, b);
    // The anchors sit at y = 0.5 on A and y = 1.5 on B, a gap of 1 along y. Row 1 must therefore
    // close it at 0.2 * 50 * 1 = 10, while row 0 has no error.
    joint->setBall(ConstraintRows(rows.data(), 3), {0, 0.5f, 0}, {0, -0.5f, 0});
    EXPECT_FLOAT_EQ(0.2f * 50.0f * 1.0f, rows[1].c);
    EXPECT_EQ(Vector3(0, -1, 0), rows[1].J2l);
    EXPECT_EQ(0.0f, rows[0].c);
}

TEST_F(JointTest, FixedOrientationRowsMeasureTheRelativeTurn) {
    auto* joint = Join<BallRows>(a, b);
    b->transform()->setRotation(Quaternion::AngleAxis(10, {0, 0, 1}));
    // Start index 1 puts the three rows at 1 to 3, which leaves row 3 for the z axis. The error is
    // twice the sine of the half angle, so 10 degrees gives 2 * 10 * sin(5 degrees), about 1.74.
    joint->setFixedOrientation(ConstraintRows(rows.data(), 4), Quaternion::identity, 1);
    EXPECT_EQ(Vector3(0, 0, 1), rows[3].J1a);
    EXPECT_EQ(Vector3(0, 0, -1), rows[3].J2a);
    EXPECT_NEAR(2 * 10.0f * std::sin(5 * 0.017453292f), rows[3].c, 1e-4f);
    EXPECT_EQ(0.0f, rows[0].c) << "rows before start_index are untouched";
}

TEST_F(JointTest, HingeAngleFromRelativeQuat) {
    const Vector3 axis{0, 1, 0};
    EXPECT_EQ(0.0f, GVJoint::getHingeAngleFromRelativeQuat(Quaternion::identity, axis));
    float s = std::sin(0.7853982f), c = std::cos(0.7853982f);
    // The quaternion holds half the angle, 45 degrees, so the turn is 90 degrees. The result is
    // negative: the function reports the opposite sense of the quaternion's turn.
    EXPECT_NEAR(-1.5707964f, GVJoint::getHingeAngleFromRelativeQuat({0, s, 0, c}, axis), 1e-6f);
    // Turns of 181 and 270 degrees check the wrap into the half-open range from -pi up to, but not
    // including, pi.
    for (float degrees : {-179.0f, -90.0f, 90.0f, 179.0f, 181.0f, 270.0f}) {
        float angle = GVJoint::getHingeAngleFromRelativeQuat(Quaternion::AngleAxis(degrees, axis), axis);
        EXPECT_GE(angle, -3.1415927f);
        EXPECT_LT(angle, 3.1415927f);
    }
}

TEST_F(JointTest, AttachLinksBothBodiesAndDetachUnlinks) {
    auto* joint = Join(a, b);
    ASSERT_EQ(1u, a->jointNodes.size());
    ASSERT_EQ(1u, b->jointNodes.size());
    // Each body's node names the body at the other end, so a walk over the nodes leads from A to
    // B.
    EXPECT_EQ(b, a->jointNodes[0].body.get());
    EXPECT_EQ(a, joint->firstBody());
    EXPECT_EQ(b, joint->secondBody());
    EXPECT_EQ(1u, GVEngine::Instance()->joints.size());
    joint->setEnabled(false);
    EXPECT_TRUE(a->jointNodes.empty());
    EXPECT_TRUE(b->jointNodes.empty());
    EXPECT_TRUE(GVEngine::Instance()->joints.empty());
}

TEST(GVJointLimitMotor, RotationalLimits) {
    GVJointLimitMotor lm;
    EXPECT_FALSE(lm.HasRotationalLimits());
    const struct {
        float lo, hi;
        // One stop inside half a turn is enough, as with -200 and 100. Crossed stops (10, -10)
        // count as no limit, and so do two stops that both lie beyond 180 degrees.
        bool has;
    } cases[] = {{-60, 60, true}, {-200, 100, true}, {10, -10, false}, {-200, 200, false}};
    for (auto c : cases) {
        lm.lostop = c.lo;
        lm.histop = c.hi;
        EXPECT_EQ(c.has, lm.HasRotationalLimits()) << c.lo << " " << c.hi;
    }
    lm.lostop = -30;
    lm.histop = 30;
    // Touching a stop already counts as being at it, with zero error. Past the high stop the
    // overshoot is stored in radians: 40 - 30 = 10 degrees, about 0.175.
    EXPECT_TRUE(lm.testRotationalLimit(-30));
    EXPECT_EQ(1, lm.limit);
    EXPECT_EQ(0.0f, lm.limit_err);
    EXPECT_TRUE(lm.testRotationalLimit(40));
    EXPECT_EQ(2, lm.limit);
    EXPECT_FLOAT_EQ(10 * 0.017453292f, lm.limit_err);
    EXPECT_FALSE(lm.testRotationalLimit(0));
    EXPECT_EQ(0, lm.limit);
    // With equal stops the angle meets both at once, and the low one wins.
    lm.lostop = lm.histop = 5;
    EXPECT_TRUE(lm.testRotationalLimit(5));
    EXPECT_EQ(1, lm.limit);
}

TEST_F(JointTest, LimitMotorRows) {
    auto* joint = Join(a, b);
    const Vector3 ax{0, 1, 0};
    GVJointLimitMotor lm;
    // With neither motor force nor a reached stop no row is used, and the prefilled row must stay
    // untouched because the caller counts on the returned number.
    EXPECT_EQ(0, lm.addLimot(*joint, ConstraintRows(rows.data(), 1), 0, ax, true));
    EXPECT_EQ(-1, rows[0].findex);
    EXPECT_EQ(Vector3(), rows[0].J1a);

    lm.fmax = 3;
    lm.vel = 90;
    EXPECT_EQ(1, lm.addLimot(*joint, ConstraintRows(rows.data(), 1), 0, ax, true));
    // A rotational motor takes its speed in degrees per second, so 90 becomes pi / 2. The linear
    // call further down passes its 2 through unconverted.
    EXPECT_NEAR(1.5707964f, rows[0].c, 1e-6f);
    EXPECT_EQ(-3.0f, rows[0].lo);
    EXPECT_EQ(ax, rows[0].J1a);
    EXPECT_EQ(-ax, rows[0].J2a);
    lm.vel = 2;
    lm.addLimot(*joint, ConstraintRows(rows.data(), 2), 1, ax, false);
    EXPECT_EQ(2.0f, rows[1].c);
    EXPECT_EQ(ax, rows[1].J1l);
}

TEST_F(JointTest, APoweredAxisAtAStopPushesTheBodies) {
    auto* joint = Join(a, b);
    const Vector3 ax{0, 0, 1};
    const struct {
        float vel, fudge;
        int limit;
        float fm;  // the push: the first body gets -fm ax, the second +fm ax
    } cases[] = {{5, 0.1f, 1, -1}, {0, 1, 1, 10}, {0, 1, 2, -10}, {-5, 0.5f, 2, 5}};
    for (auto c : cases) {
        // The push is added to the torque accumulators, so they are cleared to keep one case's
        // push out of the next.
        a->tacc = b->tacc = Vector3{};
        GVJointLimitMotor lm;
        lm.lostop = -1;
        lm.histop = 1;
        lm.fmax = 10;
        lm.vel = c.vel;
        lm.fudge_factor = c.fudge;
        lm.limit = c.limit;
        PrefillRows(rows.data(), 1);
        EXPECT_EQ(1, lm.addLimot(*joint, ConstraintRows(rows.data(), 1), 0, ax, true));
        EXPECT_EQ(ax * -c.fm, a->tacc);
        EXPECT_EQ(ax * c.fm, b->tacc);
        EXPECT_EQ(c.limit == 1 ? 0.0f : -GV_MAX, rows[0].lo);
        EXPECT_EQ(c.limit == 1 ? GV_MAX : 0.0f, rows[0].hi);
    }
}

TEST_F(JointTest, ATwoSidedStopGetsNoPushAndBounceOnlyRaisesAtTheLowStop) {
    auto* joint = Join(a, b);
    const Vector3 ax{0, 0, 1};
    GVJointLimitMotor lm;
    // Equal stops lock the axis, so the row is bounded on neither side although limit says low,
    // and the motor's force of 10 gives no push.
    lm.lostop = lm.histop = 0;
    lm.fmax = 10;
    lm.limit = 1;
    lm.addLimot(*joint, ConstraintRows(rows.data(), 1), 0, ax, true);
    EXPECT_EQ(Vector3(), a->tacc);
    EXPECT_EQ(-GV_MAX, rows[0].lo);

    GVJointLimitMotor bouncy;
    bouncy.lostop = -1;
    bouncy.histop = 1;
    bouncy.bounce = 0.5f;
    bouncy.limit = 1;
    bouncy.limit_err = 0;
    // The axis is closing on the low stop at 2, so a bounce of 0.5 asks for 2 * 0.5 = 1 back the
    // other way. With limit 2 the same motion leads away from the stop.
    a->velocities.current.angular = {0, 0, -2};
    PrefillRows(rows.data(), 1);
    bouncy.addLimot(*joint, ConstraintRows(rows.data(), 1), 0, ax, true);
    EXPECT_FLOAT_EQ(1.0f, rows[0].c);
    bouncy.limit = 2;
    PrefillRows(rows.data(), 1);
    bouncy.addLimot(*joint, ConstraintRows(rows.data(), 1), 0, ax, true);
    EXPECT_EQ(0.0f, rows[0].c) << "moving away from the high stop: no bounce";
}

TEST_F(WorldTest, SpringAndDampingSetTheJointsErpAndCfm) {
    MakeWorld();
    auto* go = SceneObject::Create("Spring");
    auto* joint = go->AddComponent<TestJoint>();
    go->AddComponent<SetJointSpringAndDamping>();
    Frames(1);
    // With spring and damping both 1 and a step of 0.02, cfm is 1 / (0.02 * 1 + 1) and erp is 0.02
    // * 1 / (0.02 * 1 + 1).
    EXPECT_FLOAT_EQ(1.0f / 1.02f, joint->cfm);
    EXPECT_FLOAT_EQ(0.02f / 1.02f, joint->erp);
}

TEST(ColliderSwitch, DispatchesByExactTypeAndRefusesDuplicates) {
    // No fixture resets the runtime for this test, so it does so itself before and after.
    engine::Runtime::Reset();
    auto* ball = SceneObject::Create("Ball")->AddComponent<TestBall>();
    auto* ground = SceneObject::Create("Ground")->AddComponent<TestGround>();
    CanHandleCollisionSwitch table;
    table.Case<TestBall>([](TestBall*) { return true; }).Default(false);
    EXPECT_TRUE(table.Switch(ball));
    EXPECT_FALSE(table.Switch(ground));
    EXPECT_THROW(table.Case<TestBall>([](TestBall*) { return false; }), std::invalid_argument);
    EXPECT_TRUE(table.Switch(ball)) << "the first entry stays";
    CollideSwitch generators;
    generators.Case<TestBall>([](GVCollider*, TestBall*, std::vector<GVContactGeom>& out) {
        out.push_back({});
        return 1;
    });
    std::vector<GVContactGeom> points;
    // The second argument's type selects the generator. With the ground second there is no entry,
    // so the result is 0 and no point is added.
    EXPECT_EQ(1, generators.Switch(ground, ball, points));
    EXPECT_EQ(0, generators.Switch(ball, ground, points));
    EXPECT_EQ(1u, points.size());
    engine::Plane plane = [&] {
        ground->transform()->setPosition({0, 2, 0});
        return ground->GetPlane();
    }();
    EXPECT_EQ(Vector3(0, 1, 0), plane.normal);
    // The plane's distance is minus the dot product of normal and position, -2 here, so a point at
    // height 5 lies 5 - 2 = 3 above it.
    EXPECT_FLOAT_EQ(-2.0f, plane.distance);
    EXPECT_FLOAT_EQ(3.0f, plane.GetDistanceToPoint({0, 5, 0}));
    engine::Runtime::Reset();
}

}  // namespace
