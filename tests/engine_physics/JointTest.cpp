/*
 * Checks hinge and fixed joints: limits, motor, spring, breaking, and what happens when the
 * connected body moves or disappears. Anchors are given in the space of the object that carries
 * the joint, and a joint with no connected body holds on to the world. Hinge angles are in degrees
 * and speeds in degrees per second. Several tests drive a kinematic body by writing its transform
 * before each step and then check that the dynamic body kept up.
 */
#include <cmath>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine_physics/PhysicsScene.h"

using namespace physics_test;

class JointTest : public PhysicsTest {
protected:
    /// A 2 m arm along +x hinged at its left end (world (0, 2, 0)) about z.
    HingeJoint* Arm(SceneObject*& arm) {
        arm = DynamicBox("Arm", {1, 2, 0}, {2, 0.2f, 0.2f});
        auto* hinge = arm->AddComponent<HingeJoint>();
        // The arm's centre is at (1, 2, 0), so one metre to its left is the pivot at (0, 2, 0).
        // The transform keeps a scale of 1, as the size belongs to the shape; a scaled arm would
        // put this anchor elsewhere.
        hinge->setAnchor({-1, 0, 0});
        hinge->setAxis({0, 0, 1});
        return hinge;
    }
};

TEST_F(JointTest, HingeLimitHoldsItsStopUnderGravity) {
    SceneObject* arm;
    HingeJoint* hinge = Arm(arm);
    hinge->setUseLimits(true);
    hinge->setLimits({-30, 30, 0});
    Steps(150);
    // Gravity turns the arm about -z: the lower stop.
    EXPECT_NEAR(hinge->angle(), -30.0f, 1.5f);
    EXPECT_NEAR(hinge->velocity(), 0.0f, 1.0f);
    Vector3 tip = arm->transform()->TransformPoint({1, 0, 0});
    // At 30 degrees below level, the 2 m arm has its tip at x = 1.73 and y = 2 - 1 = 1.
    EXPECT_NEAR(tip.x, 2 * std::cos(30 * Maths::Deg2Rad), 0.05f);
    EXPECT_NEAR(tip.y, 2 - 2 * std::sin(30 * Maths::Deg2Rad), 0.05f);
    // The angle alone would look right even if the arm had slipped off its hinge, so the pivot is
    // checked as well.
    Vector3 pivot = arm->transform()->TransformPoint({-1, 0, 0});
    EXPECT_LT((pivot - Vector3(0, 2, 0)).magnitude(), 0.01f);
}

TEST_F(JointTest, MotorTurnsTheHingeAndSpringPullsItBack) {
    SceneObject* arm;
    HingeJoint* hinge = Arm(arm);
    // Without gravity the motor has only the arm's inertia to overcome, and the spring later
    // settles at its target without sagging.
    arm->GetComponent<Rigidbody>()->setUseGravity(false);
    hinge->setUseMotor(true);
    hinge->setMotor({90, 100});
    Steps(50);
    EXPECT_NEAR(hinge->velocity(), 90.0f, 2.0f);
    // One second at 90 degrees per second gives 90 degrees; the 5 degrees of tolerance allow for
    // the run-up.
    EXPECT_NEAR(hinge->angle(), 90.0f, 5.0f);
    // The turn follows AngleAxis(+angle, axis).
    Vector3 tip = arm->transform()->TransformPoint({1, 0, 0});
    Vector3 expected = Vector3(0, 2, 0) + Quaternion::AngleAxis(hinge->angle(), Vector3::forward) * Vector3(2, 0, 0);
    EXPECT_LT((tip - expected).magnitude(), 0.05f);
    // The motor goes off first, or it would keep turning the arm against the spring.
    hinge->setUseMotor(false);
    hinge->setUseSpring(true);
    hinge->setSpring({20, 5, 45});
    Steps(300);
    EXPECT_NEAR(hinge->angle(), 45.0f, 2.0f);
}

TEST_F(JointTest, KinematicHeadCarriesARestingBoxWithoutTunnelling) {
    SceneObject* head = DynamicBox("Head", {0, 0, 0}, {2, 0.5f, 2});
    head->GetComponent<Rigidbody>()->setIsKinematic(true);
    SceneObject* box = DynamicBox("Box", {0, 0.75f, 0}, {0.5f, 0.5f, 0.5f});
    Steps(100);
    // The head's top is at 0.25 and the box is 0.25 from centre to face, so the offset of 0.5
    // means touching without sinking in.
    ASSERT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    // Up at 2 m/s, then (once the box has landed again after the stop) sideways at 1 m/s: the box rides on
    // top all the way.
    auto ride = [&](Vector3 step, int steps) {
        for (int i = 0; i < steps; ++i) {
            // The step size sets the speed: 0.04 m per 0.02 s is 2 m/s. The pose is written before
            // the step, so the head's motion reaches the box within that same step.
            head->transform()->setPosition(head->transform()->position() + step);
            Steps(1);
            Vector3 offset = box->transform()->position() - head->transform()->position();
            ASSERT_NEAR(offset.y, 0.5f, 0.01f) << "step " << i;
            ASSERT_LT(std::fabs(offset.x), 0.15f) << "step " << i;  // slips until friction has it going
        }
    };
    ride({0, 0.04f, 0}, 100);
    // When the head stops, the box flies on at 2 m/s, rises about 0.2 m and is back after some 0.4
    // s. The wait of 1.2 s lets it settle before the sideways ride.
    Steps(60);
    ride({0.02f, 0, 0}, 50);
    EXPECT_NEAR(box->GetComponent<Rigidbody>()->velocity().x, 1.0f, 0.01f);
}

TEST_F(JointTest, BodiesJointedToAKinematicHeadFollowIt) {
    SceneObject* head = DynamicBox("Head", {0, 3, 0});
    head->GetComponent<Rigidbody>()->setIsKinematic(true);
    SceneObject* finger = DynamicBox("Finger", {0, 1.5f, 0}, {0.2f, 2, 0.2f});
    auto* hinge = finger->AddComponent<HingeJoint>();
    hinge->setConnectedBody(head->GetComponent<Rigidbody>());
    // The finger's top is at 1.5 + 1 = 2.5, just where the head's underside is, so the joint
    // starts without strain.
    hinge->setAnchor({0, 1, 0});
    Steps(200);
    // The finger must be asleep here, so that the loop also shows that moving the head wakes a
    // body jointed to it.
    ASSERT_TRUE(finger->GetComponent<Rigidbody>()->IsSleeping());
    for (int i = 0; i < 100; ++i) {
        head->transform()->setPosition(head->transform()->position() + Vector3(0.03f, 0, 0));
        Steps(1);
    }
    // The head has moved 100 * 0.03 = 3 m. Four seconds let the swinging finger come to rest below
    // it.
    Steps(200);
    Vector3 pivot = finger->transform()->TransformPoint({0, 1, 0});
    Vector3 headPivot = head->transform()->TransformPoint({0, -0.5f, 0});
    EXPECT_LT((pivot - headPivot).magnitude(), 0.02f);
    EXPECT_NEAR(finger->transform()->position().x, 3.0f, 0.05f);  // hangs below the head again
}

TEST_F(JointTest, FixedJointHoldsTheRelativePose) {
    SceneObject* a = DynamicBox("A", {0, 2, 0});
    a->GetComponent<Rigidbody>()->setIsKinematic(true);
    SceneObject* b = DynamicBox("B", {1.5f, 2, 0});
    b->transform()->setRotation(Quaternion::Euler(0, 0, 20));
    // The tilt is set before the joint is made, so the joint must keep the 20 degrees it finds and
    // not line the two bodies up.
    b->AddComponent<FixedJoint>()->setConnectedBody(a->GetComponent<Rigidbody>());
    Steps(100);
    EXPECT_LT((b->transform()->position() - Vector3(1.5f, 2, 0)).magnitude(), 0.02f);
    EXPECT_LT(Quaternion::Angle(b->transform()->rotation(), Quaternion::Euler(0, 0, 20)), 1.0f);
}

TEST_F(JointTest, AJointWhoseConnectedBodyIsDestroyedHoldsOnToTheWorld) {
    SceneObject* a = DynamicBox("A", {0, 2, 0});
    a->GetComponent<Rigidbody>()->setIsKinematic(true);
    SceneObject* b = DynamicBox("B", {1.5f, 2, 0});
    b->AddComponent<FixedJoint>()->setConnectedBody(a->GetComponent<Rigidbody>());
    Steps(10);
    // Losing the connected body must not free the box: in the 2 s that follow, a free one would
    // fall almost 20 m.
    Object::DestroyImmediate(a);
    Steps(100);
    EXPECT_LT((b->transform()->position() - Vector3(1.5f, 2, 0)).magnitude(), 0.02f);
}

TEST_F(JointTest, AJointPastItsBreakForceIsDestroyed) {
    SceneObject* weight = DynamicBox("Weight", {0, 2, 0});
    weight->GetComponent<Rigidbody>()->setMass(10);
    auto* joint = weight->AddComponent<FixedJoint>();
    joint->setBreakForce(50);  // less than its weight of 98 N
    // The joint destroys itself, so the plain pointer says nothing afterwards. The handle turns
    // false once its object is gone.
    Handle<FixedJoint> handle(joint);
    Steps(5);
    EXPECT_FALSE(handle);
    // Falling freely for 0.1 s takes about 5 cm, so 1 cm is enough to show that the weight was let
    // go.
    EXPECT_LT(weight->transform()->position().y, 1.99f);
}
