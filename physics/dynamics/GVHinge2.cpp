/*
 * Builds the rows of a wheel suspension: three for the anchors, one for the angle between the
 * axes, and up to two for steering and axle. InitAfterResetScales stores anchors, axes and the
 * steering reference in body frames, getInfo1 lets GVHinge2Steering count the rows and set the
 * stop state, and getInfo2 fills them in that order. getInfo2 reads both bodies unchecked, so it
 * must follow a getInfo1 that reported rows.
 */
#include "physics/dynamics/GVHinge2.h"

#include "engine/core/Transform.h"
#include "physics/dynamics/GVHinge2Steering.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/dynamics/Vector3Extension.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVHinge2);

using engine::Transform;
using engine::Vector3;

void GVHinge2::InitAfterResetScales() {
    capture_.Clear();
    GVRigidbody* chassis = node0().body.get();
    GVRigidbody* wheel = node1().body.get();
    // Unlike a joint that can hang on its own object, this one needs both bodies; without them the
    // capture stays cleared.
    if (!chassis || !wheel) return;
    const Transform* C = chassis->transform();
    const Transform* W = wheel->transform();
    const Transform* j = transform();
    anchor0 = C->InverseTransformPoint(j->position());
    anchor1 = W->InverseTransformPoint(j->position());
    axis0 = C->InverseTransformDirection(j->up());
    axis1 = W->InverseTransformDirection(j->right());
    // The axes are taken as perpendicular at rest.
    c0 = 0.0f;
    // Cosine and sine of the 90 degree rest angle, the target of row 3.
    s0 = 1.0f;
    GVHinge2Steering::MakeV0andV1(C, W, axis0, axis1, v0, v1);
    capture_.Set(*this);
}

float GVHinge2::MeasureHinge2Angle() const {
    if (!capture_.Holds(*this)) return 0.0f;
    return GVHinge2Steering::MeasureAngle(node0().body->transform(), node1().body->transform(), axis1, v0, v1);
}

float GVHinge2::GetPosition() const {
    if (!capture_.Holds(*this)) return 0.0f;
    const Transform* C = node0().body->transform();
    const Transform* W = node1().body->transform();
    const Vector3 A = C->rotation() * axis0;
    // The bias of row 0 in setBall2 equals fps * susp_erp * (susp_preload - this value), so a
    // preload of 0.05 puts the rest point where this returns 0.05.
    return Vector3::Dot(A, C->TransformPoint(anchor0)) - Vector3::Dot(A, W->TransformPoint(anchor1));
}

void GVHinge2::getInfo1(Info1& info) {
    if (!capture_.Holds(*this)) {
        limot0.limit = limot1.limit = 0;
        info.m = 0;
        return;
    }
    info.m = GVHinge2Steering::RowCount(limot0, limot1, [this] { return MeasureHinge2Angle(); });
}

void GVHinge2::HINGE2_GET_AXIS_INFO(Vector3& ax0, Vector3& ax1, Vector3& axis, float& sin_angle,
                                    float& cos_angle) const {
    ax0 = node0().body->transform()->rotation() * axis0;
    ax1 = node1().body->transform()->rotation() * axis1;
    axis = Vector3::Cross(ax0, ax1);
    sin_angle = axis.magnitude();
    cos_angle = Vector3::Dot(ax0, ax1);
}

void GVHinge2::setBall2(ConstraintRows rows, const Vector3& ax0) const {
    const float k = erp * Constraint::fps;
    // Rows are built only from a capture with both bodies, so the wheel is present.
    const Transform* C = node0().body->transform();
    const Transform* W = node1().body->transform();
    Vector3 q1, q2;
    Vector3Extension::PlaneSpace(ax0, q1, q2);
    const Vector3 dirs[3] = {ax0, q1, q2};
    const Vector3 a1 = C->rotation() * anchor0;
    const Vector3 a2 = W->rotation() * anchor1;
    const Vector3 P1 = a1 + C->position();
    const Vector3 P2 = a2 + W->position();
    for (int i = 0; i < 3; ++i) {
        rows[i].J1l = dirs[i];
        // The lever arm crossed with the direction makes the row measure the velocity of the
        // anchor, not that of the body's centre.
        rows[i].J1a = Vector3::Cross(a1, dirs[i]);
        rows[i].J2l = -dirs[i];
        rows[i].J2a = Vector3::Cross(-a2, dirs[i]);
    }
    // Row 0 is the suspension spring along the steering axis, at rest where dot(ax0, P2 - P1) = -preload; rows
    // 1 and 2 hold the anchors together across it.
    rows[0].c = Constraint::fps * susp_erp * (Vector3::Dot(ax0, P2) - Vector3::Dot(ax0, P1) + susp_preload);
    rows[1].c = k * (Vector3::Dot(q1, P2) - Vector3::Dot(q1, P1));
    rows[2].c = k * (Vector3::Dot(q2, P2) - Vector3::Dot(q2, P1));
    rows[0].cfm = susp_cfm;
    rows[1].cfm = cfm;
    rows[2].cfm = cfm;
}

void GVHinge2::getInfo2(ConstraintRows rows) {
    Vector3 ax0, ax1, u;
    float s, c;
    HINGE2_GET_AXIS_INFO(ax0, ax1, u, s, c);
    // Normalized only after s was taken from its length, since s is the sine of the angle between
    // the axes.
    u = Vector3::Normalize(u);
    setBall2(rows, ax0);
    rows[3].J1a = u;
    rows[3].J2a = -u;
    // This is the sine of the current angle minus the rest angle. At 80 degrees, 0 * 0.985 - 1 *
    // 0.174 = -0.174 = sin(-10 degrees).
    rows[3].c = erp * Constraint::fps * (c0 * s - s0 * c);
    rows[3].cfm = cfm;
    // r moves the axle motor behind the steering row: row 5 when steering uses row 4, otherwise
    // row 4 itself.
    const int r = limot0.addLimot(*this, rows, 4, ax0, true);
    limot1.addLimot(*this, rows, 4 + r, ax1, true);
}

}  // namespace GV
