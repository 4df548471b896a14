/*
 * Measures the steering angle of a wheel against a reference frame fixed in the chassis and counts
 * the joint's rows. MakeV0andV1 sets up that frame at capture, MeasureAngle reads the axle's
 * direction in it, and RowCount compares the angle with the stops.
 */
#include "physics/dynamics/GVHinge2Steering.h"

#include <cmath>

namespace GV {

using engine::Vector3;

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

void GVHinge2Steering::MakeV0andV1(const engine::Transform* chassis, const engine::Transform* wheel,
                                   const Vector3& axis0, const Vector3& axis1, Vector3& v0, Vector3& v1) {
    const Vector3 a0 = chassis->rotation() * axis0;
    const Vector3 a1 = wheel->rotation() * axis1;
    if (a0 == Vector3::zero || a1 == Vector3::zero || a0 == a1) return;
    // Removing the part of the axle along the steering axis leaves the straight-ahead direction,
    // so the angle is 0 at capture.
    const Vector3 v = Vector3::Normalize(a1 - a0 * Vector3::Dot(a0, a1));
    v0 = chassis->InverseTransformDirection(v);
    v1 = chassis->InverseTransformDirection(Vector3::Cross(a0, v));
}

float GVHinge2Steering::MeasureAngle(const engine::Transform* chassis, const engine::Transform* wheel,
                                     const Vector3& axis1, const Vector3& v0, const Vector3& v1) {
    const Vector3 a = chassis->InverseTransformDirection(wheel->rotation() * axis1);
    // An axle at 0.866 along v0 and 0.5 along v1 gives -30 degrees.
    return -std::atan2(Vector3::Dot(v1, a), Vector3::Dot(v0, a)) * kRadToDeg;
}

int GVHinge2Steering::RowCount(GVJointLimitMotor& limot0, GVJointLimitMotor& limot1,
                               const std::function<float()>& angle) {
    int m = 4;
    bool atStop = false;
    if (limot0.HasRotationalLimits()) {
        const float a = angle();
        if (a <= limot0.lostop) {
            limot0.limit = 1;
            limot0.limit_err = (a - limot0.lostop) * kDegToRad;
            atStop = true;
        } else if (a >= limot0.histop) {
            limot0.limit = 2;
            // The angle is in degrees but the error in radians: 33 against a stop of 30 gives
            // about 0.052.
            limot0.limit_err = (a - limot0.histop) * kDegToRad;
            atStop = true;
        }
    }
    if (!atStop) limot0.limit = 0;
    // A reached stop and a motor share one steering row.
    if (atStop || limot0.fmax > 0) ++m;
    limot1.limit = 0;
    if (limot1.fmax > 0) ++m;
    return m;
}

}  // namespace GV
