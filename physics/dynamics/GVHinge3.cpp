/*
 * Builds the solver rows of a wheel suspension that steers about a chassis axis and spins about an
 * axle. InitAfterResetScales stores the rest frame from the linked nodes, so the joint must be
 * attached first. After that capture_ gates the joint: getInfo1 asks for no rows unless it holds,
 * which is why getInfo2 can use both bodies without null checks. The rows are three for position,
 * one keeping the axes perpendicular, then those of the two motors.
 */
#include "physics/dynamics/GVHinge3.h"

#include "engine/core/Transform.h"
#include "physics/dynamics/GVHinge2Steering.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVHinge3);

using engine::Transform;
using engine::Vector3;

void GVHinge3::InitAfterResetScales() {
    // Clearing first leaves a joint with a missing body uncaptured, instead of running on axes
    // taken from earlier bodies.
    capture_.Clear();
    GVRigidbody* chassis = node0().body.get();
    GVRigidbody* wheel = node1().body.get();
    if (!chassis || !wheel) return;
    const Transform* C = chassis->transform();
    const Transform* W = wheel->transform();
    const Transform* j = transform();
    anchor0 = C->InverseTransformPoint(j->position());
    rake = j->InverseTransformPoint(W->position()).z;
    axis0 = C->InverseTransformDirection(j->up());
    axis1 = W->InverseTransformDirection(j->right());
    // Cosine and sine of the rest angle between the axes: 90 degrees, as the joint's up and right
    // are perpendicular.
    c0 = 0.0f;
    s0 = 1.0f;
    GVHinge2Steering::MakeV0andV1(C, W, axis0, axis1, v0, v1);
    capture_.Set(*this);
}

float GVHinge3::MeasureHinge2Angle() const {
    if (!capture_.Holds(*this)) return 0.0f;
    return GVHinge2Steering::MeasureAngle(node0().body->transform(), node1().body->transform(), axis1, v0, v1);
}

Vector3 GVHinge3::WorldAxis0() const {
    GVRigidbody* chassis = node0().body.get();
    return chassis ? chassis->transform()->rotation() * axis0 : axis0;
}

void GVHinge3::getInfo1(Info1& info) {
    if (!capture_.Holds(*this)) {
        limot0.limit = limot1.limit = 0;
        info.m = 0;
        return;
    }
    info.m = GVHinge2Steering::RowCount(limot0, limot1, [this] { return MeasureHinge2Angle(); });
}

void GVHinge3::HINGE3_GET_AXIS_INFO(Vector3& wax0, Vector3& wax1, Vector3& wforward, float& sin_angle,
                                    float& cos_angle) const {
    const Transform* C = node0().body->transform();
    const Vector3 pw = node1().body->transform()->position();
    wax0 = C->rotation() * axis0;
    wax1 = node1().body->transform()->rotation() * axis1;
    const Vector3 xw = Vector3::Cross(wax0, wax1);
    sin_angle = xw.magnitude();
    cos_angle = Vector3::Dot(wax0, wax1);
    const Vector3 P = C->TransformPoint(anchor0);
    // The point of the steering-axis line nearest the wheel centre.
    const Vector3 Q = P + wax0 * Vector3::Dot(pw - P, wax0);
    const Vector3 r = Vector3::Normalize(pw - Q);
    wforward = Vector3::Normalize(xw * (1.0f - rotToPos) + r * rotToPos);
}

void GVHinge3::setBall3(ConstraintRows rows, const Vector3& wright, const Vector3& wup,
                        const Vector3& wforward) const {
    const float k = erp * Constraint::fps;
    const Transform* C = node0().body->transform();
    const Vector3 dirs[3] = {wup, wright, wforward};
    const Vector3 a1 = C->rotation() * anchor0;
    const Vector3 P1 = a1 + C->position();
    const Vector3 P2 = node1().body->transform()->position();
    for (int i = 0; i < 3; ++i) {
        rows[i].J1l = dirs[i];
        rows[i].J1a = Vector3::Cross(a1, dirs[i]);
        rows[i].J2l = -dirs[i];
    }
    // The sideways row grips the wheel at the arm wforward * rake from its centre, which is where
    // the anchor lies once row 2 is met.
    rows[1].J2a = Vector3::Cross(wforward * -rake, wright);
    // The error vanishes when the wheel centre sits susp_preload below the anchor along wup.
    rows[0].c = Constraint::fps * susp_erp * (Vector3::Dot(wup, P2) - Vector3::Dot(wup, P1) + susp_preload);
    rows[1].c = k * (Vector3::Dot(wright, P2) - Vector3::Dot(wright, P1));
    // Up cross right points against the joint's forward, so with rotToPos 0 the projection rests
    // at -rake and adding rake cancels it.
    rows[2].c = k * (Vector3::Dot(wforward, P2) - Vector3::Dot(wforward, P1) + rake);
    rows[0].cfm = susp_cfm;
    rows[1].cfm = cfm;
    rows[2].cfm = cfm;
}

void GVHinge3::getInfo2(ConstraintRows rows) {
    Vector3 wup, wright, wforward;
    float s, c;
    HINGE3_GET_AXIS_INFO(wup, wright, wforward, s, c);
    wforward = Vector3::Normalize(wforward);
    setBall3(rows, wright, wup, wforward);
    rows[3].J1a = wforward;
    rows[3].J2a = -wforward;
    // With c0 = 0 and s0 = 1 this is -erp * fps * c: erp 0.2, fps 50 and a cosine of 0.1 ask for
    // -1 radian per second.
    rows[3].c = erp * Constraint::fps * (c0 * s - s0 * c);
    rows[3].cfm = cfm;
    const int r = limot0.addLimot(*this, rows, 4, wup, true);
    // The steering call returns 0 or 1, so the axle's row closes up to row 4 when steering needs
    // none.
    limot1.addLimot(*this, rows, 4 + r, wright, true);
}

}  // namespace GV
