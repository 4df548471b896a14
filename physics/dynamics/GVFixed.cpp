/*
 * Welds the first body to the second, or to the joint object when there is no second.
 * InitAfterResetScales captures the relative pose, getInfo1 asks for six rows only while that
 * capture holds, and getInfo2 turns the drift from it into row targets. getInfo2 uses the first
 * body unchecked, so it relies on getInfo1 having reported rows.
 */
#include "physics/dynamics/GVFixed.h"

#include "engine/core/Transform.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVFixed);

using engine::Quaternion;
using engine::Vector3;

void GVFixed::InitAfterResetScales() {
    capture_.Clear();
    GVRigidbody* first = firstBody();
    if (!first) return;
    GVRigidbody* second = secondBody();
    const engine::Transform* b = second ? second->transform() : transform();
    offset = b->InverseTransformPoint(first->transform()->position());
    qrel = Quaternion::Inverse(first->transform()->rotation()) * b->rotation();
    capture_.Set(*this);
}

void GVFixed::getInfo1(Info1& info) { info.m = capture_.Holds(*this) ? 6 : 0; }

void GVFixed::getInfo2(ConstraintRows rows) {
    setFixedOrientation(rows, qrel, 3);
    const float k = erp * Constraint::fps;
    GVRigidbody* second = secondBody();
    const Vector3 p1 = firstBody()->transform()->position();
    Vector3 p;
    if (second) {
        p = second->transform()->TransformPoint(offset);
        // The angular term sits on the first body although the point is carried by the second: with rows 3-5
        // holding the angular velocities equal, both forms allow the same motions.
        const Vector3 d = p - second->transform()->position();
        // Each row is one component of v1 - v2 - w x d. For x, w x d gives w.y * d.z - w.z * d.y,
        // hence the coefficients 0, -d.z, d.y.
        rows[0].J1a = {0, -d.z, d.y};
        rows[1].J1a = {d.z, 0, -d.x};
        rows[2].J1a = {-d.y, d.x, 0};
        rows[0].J2l = {-1, 0, 0};
        rows[1].J2l = {0, -1, 0};
        rows[2].J2l = {0, 0, -1};
    } else {
        p = transform()->TransformPoint(offset);
    }
    const Vector3 error = (p - p1) * k;
    rows[0].J1l = {1, 0, 0};
    rows[1].J1l = {0, 1, 0};
    rows[2].J1l = {0, 0, 1};
    rows[0].c = error.x;
    rows[1].c = error.y;
    rows[2].c = error.z;
    for (int i = 0; i < 3; ++i) rows[i].cfm = cfm;
}

}  // namespace GV
