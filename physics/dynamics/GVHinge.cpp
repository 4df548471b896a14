/*
 * Builds the rows of a hinge between the first body and a second body or the joint object.
 * InitAfterResetScales stores the anchor and axis in each side's frame with the rest rotation;
 * getInfo1 counts the rows and tests the stops; getInfo2 then fills them. The angle, rate and
 * torque methods work from the same capture and do nothing, or return 0, once it no longer holds.
 */
#include "physics/dynamics/GVHinge.h"

#include "engine/core/Transform.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/dynamics/TransformExtension.h"
#include "physics/dynamics/Vector3Extension.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVHinge);

using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kRadToDeg = 57.29578f;
}

void GVHinge::InitAfterResetScales() {
    capture_.Clear();
    GVRigidbody* first = firstBody();
    if (!first) return;
    GVRigidbody* second = secondBody();
    const engine::Transform* j = transform();
    const Vector3 pj = j->position();
    const Vector3 A = TransformExtension::GetAxis(j, axis);
    anchor1_ = first->transform()->InverseTransformPoint(pj);
    // Stored in the body's frame so that the axis follows the body; multiplying by the current
    // rotation later gives the world axis back.
    axis1_ = first->transform()->InverseTransformDirection(A);
    if (second) {
        anchor0_ = second->transform()->InverseTransformPoint(pj);
        axis0_ = second->transform()->InverseTransformDirection(A);
    } else {
        // The joint object's current axis is used at every step.
        anchor0_ = Vector3{};
        axis0_ = TransformExtension::GetAxis(axis);
    }
    const Quaternion qb = second ? second->transform()->rotation() : j->rotation();
    qrel = Quaternion::Inverse(first->transform()->rotation()) * qb;
    capture_.Set(*this);
}

void GVHinge::getInfo1(Info1& info) {
    if (!capture_.Holds(*this)) {
        limot.limit = 0;
        info.m = 0;
        return;
    }
    // Stops and motor share the sixth row: with a motor running, a reached stop leaves the count
    // at 6.
    info.m = limot.fmax > 0 ? 6 : 5;
    if (limot.HasRotationalLimits()) {
        angle = getHingeAngle(firstBody(), secondBody(), axis1_, qrel) * kRadToDeg;
        if (limot.testRotationalLimit(angle)) info.m = 6;
    } else {
        // A stop state left from stops since switched off must not add a row this count leaves out.
        limot.limit = 0;
    }
}

void GVHinge::getInfo2(ConstraintRows rows) {
    setBall(rows, anchor1_, anchor0_);
    const float k = erp * Constraint::fps;
    GVRigidbody* first = firstBody();
    GVRigidbody* second = secondBody();
    const Vector3 ax1 = first->transform()->rotation() * axis1_;
    Vector3 p, q;
    Vector3Extension::PlaneSpace(ax1, p, q);
    rows[3].J1a = p;
    rows[4].J1a = q;
    if (second) {
        rows[3].J2a = -p;
        rows[4].J2a = -q;
    }
    const Quaternion qb = second ? second->transform()->rotation() : transform()->rotation();
    // The cross product is zero while the axes agree. With ax1 = (0, 1, 0) and the other axis at
    // (0.1, 0.995, 0), u is (0, 0, -0.1), perpendicular to ax1, so its parts along p and q give
    // the correction.
    const Vector3 u = Vector3::Cross(ax1, qb * axis0_);
    rows[3].c = k * Vector3::Dot(u, p);
    rows[4].c = k * Vector3::Dot(u, q);
    rows[3].cfm = cfm;
    rows[4].cfm = cfm;
    // Row 5 is available only if getInfo1 counted six, so the stop state must not change between
    // the two calls.
    limot.addLimot(*this, rows, 5, ax1, true);
}

float GVHinge::GetAngle() const {
    if (!capture_.Holds(*this)) return 0.0f;
    return getHingeAngle(firstBody(), secondBody(), axis1_, qrel) * kRadToDeg;
}

float GVHinge::GetAngleRate() const {
    if (!capture_.Holds(*this)) return 0.0f;
    GVRigidbody* first = firstBody();
    const Vector3 a = first->transform()->rotation() * axis1_;
    // Without a second body the other side counts as still. Rates of 3 and 1 about the axis give
    // 2.
    float rate = Vector3::Dot(a, first->velocities.current.angular);
    if (GVRigidbody* second = secondBody()) rate -= Vector3::Dot(a, second->velocities.current.angular);
    return rate;
}

void GVHinge::AddTorque(float torque) {
    if (!capture_.Holds(*this)) return;
    GVRigidbody* first = firstBody();
    const Vector3 t = first->transform()->rotation() * axis1_ * torque;
    first->AddTorque(t);
    // The opposite torque on the second body leaves the pair with no net torque.
    if (GVRigidbody* second = secondBody()) second->AddTorque(-t);
}

}  // namespace GV
