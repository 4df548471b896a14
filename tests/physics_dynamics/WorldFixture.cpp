/*
 * Bodies of the test colliders and the test joint. The ground handles balls and yields contacts,
 * while the joint supplies one constraint row that pulls its first body back to a remembered
 * height.
 */
#include "WorldFixture.h"

#include "physics/dynamics/GVRigidbody.h"

namespace gvtest {

ENGINE_REGISTER_COMPONENT(TestBall);
ENGINE_REGISTER_COMPONENT(TestGround);
ENGINE_REGISTER_COMPONENT(TestJoint);

using engine::Vector3;

void TestBall::InitAfterResetScales() {
    ++initCount;
    GV::GVCollider::InitAfterResetScales();
    auto* mb = GetComponent<GV::GVMassBehaviour>();
    if (!mb) return;
    if (mb->computeMode == GV::GVMassBehaviour::ComputeMode::ValueIsDensity)
        mb->mass.SetSphere(mb->value, radius);
    else if (mb->computeMode == GV::GVMassBehaviour::ComputeMode::ValueIsFinalMass)
        mb->mass.SetSphereTotal(mb->value, radius);
}

bool TestGround::CanHandleCollision(GV::GVCollider* other) { return dynamic_cast<TestBall*>(other) != nullptr; }

int TestGround::Collide(GV::GVCollider* other, std::vector<GV::GVContactGeom>& contactGeoms) {
    // The cast relies on CanHandleCollision having accepted the other collider first.
    auto* ball = static_cast<TestBall*>(other);
    Vector3 c = ball->transform()->position();
    float depth = ball->radius - c.y;
    // A ball that just touches, with depth 0, still gives a contact.
    if (depth < 0) return 0;
    // The normal points from the other collider (the ball) toward the handling one (the ground).
    contactGeoms.push_back({{c.x, 0.0f, c.z}, {0, -1, 0}, depth, 0, 0});
    return 1;
}

void TestJoint::getInfo2(GV::ConstraintRows r) {
    GV::GVRigidbody* first = firstBody();
    r[0].J1l = {0, 1, 0};
    // The height error becomes a target speed, scaled by erp and the step rate. This needs a first
    // body.
    r[0].c = erp * GV::Constraint::fps * (height - first->transform()->position().y);
    r[0].cfm = cfm;
}

void TestJoint::InitAfterResetScales() {
    ++initCount;
    // The start height is taken here, so any move before initialisation counts as part of it.
    if (GV::GVRigidbody* first = firstBody()) height = first->transform()->position().y;
}

}  // namespace gvtest
