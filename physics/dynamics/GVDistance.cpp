/*
 * Builds at most one row along the line between two points, pulling them together or pushing them
 * apart. InitAfterResetScales stores the ends in their bodies' frames; each step getInfo1 measures
 * distance and direction and decides whether a row is needed, and getInfo2 builds it from those
 * saved values. It must therefore follow getInfo1 before the bodies move.
 */
#include "physics/dynamics/GVDistance.h"

#include <string>

#include "engine/core/Log.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVDistance);

using engine::Vector3;

namespace {
// Ends closer than this give no direction to push or pull along.
constexpr float kCoincident = 1e-5f;
}  // namespace

GVDistance::GVDistance() {
    erp = 0.2f;
    cfm = 1e-5f;
}

bool GVDistance::TryWorldPos0(Vector3& p) const {
    if (GVRigidbody* second = secondBody()) {
        p = second->transform()->TransformPoint(anchor0_);
    } else if (endPoint0) {
        p = endPoint0->position();
    } else if (body0) {
        // Before Attach has filled the nodes body0 may be set while the second body is still absent.
        p = body0->transform()->position();
    } else {
        return false;
    }
    return true;
}

bool GVDistance::TryWorldPos1(Vector3& p) const {
    if (GVRigidbody* first = firstBody()) {
        p = first->transform()->TransformPoint(anchor1_);
    } else if (endPoint1) {
        p = endPoint1->position();
    } else if (body1) {
        p = body1->transform()->position();
    } else {
        return false;
    }
    return true;
}

Vector3 GVDistance::WorldPos0_() const {
    Vector3 p;
    TryWorldPos0(p);
    return p;
}

Vector3 GVDistance::WorldPos1_() const {
    Vector3 p;
    TryWorldPos1(p);
    return p;
}

float GVDistance::GetDistance(Vector3& axis) const {
    const Vector3 d = WorldPos0_() - WorldPos1_();
    const float length = d.magnitude();
    // The zero axis avoids dividing by a tiny length and is the sign by which getInfo1 recognises
    // coinciding ends.
    axis = length > kCoincident ? d / length : Vector3{};
    return length;
}

float GVDistance::Distance() const {
    Vector3 scratch;
    return GetDistance(scratch);
}

void GVDistance::InitAfterResetScales() {
    // Cleared before the early return, so that a joint without a first body does not go on using
    // an earlier capture.
    capture_.Clear();
    anchor1_ = Vector3{};
    anchor0_ = Vector3{};
    GVRigidbody* first = firstBody();
    if (!first) return;
    if (endPoint1) anchor1_ = first->transform()->InverseTransformPoint(endPoint1->position());
    GVRigidbody* second = secondBody();
    if (second && endPoint0) anchor0_ = second->transform()->InverseTransformPoint(endPoint0->position());
    capture_.Set(*this);
}

void GVDistance::WarnOnce(const char* why) {
    if (warned_) return;
    warned_ = true;
    engine::Log::Warning("GVDistance on " + name() + " has no row: " + why);
}

void GVDistance::getInfo1(Info1& info) {
    info.m = 0;
    if (!capture_.Holds(*this)) return;
    // End 1 is carried by the first body; end 0 may have nothing to be read from.
    Vector3 p0;
    if (!TryWorldPos0(p0)) {
        WarnOnce("end 0 has neither a body nor an end point");
        return;
    }
    distance0 = GetDistance(waxis0);
    if (waxis0 == Vector3::zero) {
        WarnOnce("its two ends coincide");
        return;
    }
    const float target = TargetDistance();
    // Both tests are strict, so no row is made exactly at the target. At distance 2.5 and target 2
    // a rope or a rod gets a row, a strut none.
    if (lowLimit && distance0 < target) info.m = 1;
    if (highLimit && distance0 > target) info.m = 1;
}

void GVDistance::getInfo2(ConstraintRows rows) {
    Constraint& row = rows[0];
    const engine::Transform* t1 = firstBody()->transform();
    row.J1l = waxis0;
    row.J1a = Vector3::Cross(t1->rotation() * anchor1_, waxis0);
    if (GVRigidbody* second = secondBody()) {
        row.J2l = -waxis0;
        row.J2a = -Vector3::Cross(second->transform()->rotation() * anchor0_, waxis0);
    }
    row.cfm = cfm;
    // Too far apart: c > 0 and a non-negative multiplier pulls the ends together; too close: the reverse.
    row.c = Constraint::fps * erp * (distance0 - TargetDistance());
    // A rope gets 0 .. GV_MAX and can only pull, a strut -GV_MAX .. 0 and can only push; a rod can
    // do both. With fps 50, erp 0.2, distance 2.5 and target 2, c is 5.
    row.lo = lowLimit ? -GV_MAX : 0.0f;
    row.hi = highLimit ? GV_MAX : 0.0f;
}

}  // namespace GV
