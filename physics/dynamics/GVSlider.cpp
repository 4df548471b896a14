/*
 * Lets the first body slide along one axis of a second body, or of the joint's own object when
 * there is no second, while its orientation and sideways offset are held. InitAfterResetScales
 * records the axis and relative pose that the other methods measure against. For a solve, getInfo1
 * must run before getInfo2: it checks the capture, counts the rows and sets the stop state for the
 * limit row.
 */
#include "physics/dynamics/GVSlider.h"

#include <limits>

#include "engine/core/Transform.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/dynamics/QuaternionExtension.h"
#include "physics/dynamics/TransformExtension.h"
#include "physics/dynamics/Vector3Extension.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVSlider);

using engine::Vector3;

void GVSlider::InitAfterResetScales() {
    // Cleared first, so that without a first body the joint stays inert instead of using an
    // earlier capture.
    capture_.Clear();
    GVRigidbody* first = firstBody();
    if (!first) return;
    GVRigidbody* second = secondBody();
    const engine::Transform* b = second ? second->transform() : transform();
    // Kept in the first body's frame, so the axis turns with that body.
    axis1_ = first->transform()->InverseTransformDirection(TransformExtension::GetAxis(transform(), axis));
    offset = b->InverseTransformPoint(first->transform()->position());
    qrel = QuaternionExtension::transpose(first->transform()->rotation()) * b->rotation();
    capture_.Set(*this);
}

void GVSlider::getInfo1(Info1& info) {
    limot.limit = 0;
    if (!capture_.Holds(*this)) {
        info.m = 0;
        return;
    }
    info.m = limot.fmax > 0 ? 6 : 5;
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Stops with lostop above histop are ignored. With stops at 0 and 2, a position of 2.1 sets
    // limit 2 and an error of 0.1, and asks for the sixth row even without a motor.
    if ((limot.lostop > -inf || limot.histop < inf) && limot.lostop <= limot.histop) {
        const float pos = GetPosition();
        if (pos <= limot.lostop) {
            limot.limit = 1;
            limot.limit_err = pos - limot.lostop;
            info.m = 6;
        } else if (pos >= limot.histop) {
            limot.limit = 2;
            limot.limit_err = pos - limot.histop;
            info.m = 6;
        }
    }
}

void GVSlider::getInfo2(ConstraintRows rows) {
    // Turns a position error into a correcting velocity: with erp 0.2 and fps 50, an error of 0.01
    // asks for 0.1 per second.
    const float k = erp * Constraint::fps;
    GVRigidbody* second = secondBody();
    const engine::Transform* t1 = firstBody()->transform();
    const Vector3 p1 = t1->position();
    const Vector3 c = (second ? second->transform()->position() : transform()->position()) - p1;
    const Vector3 ax1 = t1->rotation() * axis1_;
    Vector3 p, q;
    Vector3Extension::PlaneSpace(ax1, p, q);
    setFixedOrientation(rows, qrel, 0);
    Vector3 w;
    if (second) {
        // Half the connection vector on each body: rows 0-2 keep the angular velocities equal.
        rows[3].J1a = rows[3].J2a = Vector3::Cross(c, p) * 0.5f;
        rows[4].J1a = rows[4].J2a = Vector3::Cross(c, q) * 0.5f;
        rows[3].J2l = -p;
        rows[4].J2l = -q;
        w = c + second->transform()->rotation() * offset;
    } else {
        w = transform()->TransformPoint(offset) - p1;
    }
    rows[3].J1l = p;
    rows[4].J1l = q;
    // Rows 3 and 4 keep the pre-filled cfm 0: they are hard.
    rows[3].c = k * Vector3::Dot(p, w);
    rows[4].c = k * Vector3::Dot(q, w);
    limot.addLimot(*this, rows, 5, ax1, false);
}

// Zero at the captured pose, and positive once the first body has moved forward along the axis.
float GVSlider::GetPosition() const {
    if (!capture_.Holds(*this)) return 0.0f;
    GVRigidbody* second = secondBody();
    const engine::Transform* t1 = firstBody()->transform();
    const engine::Transform* b = second ? second->transform() : transform();
    return Vector3::Dot(t1->rotation() * axis1_, t1->position() - b->TransformPoint(offset));
}

float GVSlider::GetPositionRate() const {
    if (!capture_.Holds(*this)) return 0.0f;
    GVRigidbody* first = firstBody();
    const Vector3 ax1 = first->transform()->rotation() * axis1_;
    float rate = Vector3::Dot(ax1, first->velocities.current.linear);
    if (GVRigidbody* second = secondBody()) rate -= Vector3::Dot(ax1, second->velocities.current.linear);
    return rate;
}

void GVSlider::AddForce(float force) {
    if (!capture_.Holds(*this)) return;
    GVRigidbody* first = firstBody();
    const Vector3 f = first->transform()->rotation() * axis1_ * force;
    first->AddForce(f);
    GVRigidbody* second = secondBody();
    if (!second) return;
    second->AddForce(-f);
    // Opposite forces at two separate centres form a couple, which this cancels, half on each
    // body. For a second body 2 along y and a force of 1 along x, the couple is 2 about z and each
    // body gets -1.
    const Vector3 ltd = Vector3::Cross((second->transform()->position() - first->transform()->position()) * 0.5f, f);
    first->AddTorque(ltd);
    second->AddTorque(ltd);
}

}  // namespace GV
