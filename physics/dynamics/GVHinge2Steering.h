#pragma once
#include <functional>

#include "engine/core/Transform.h"
#include "physics/dynamics/GVJointLimitMotor.h"

namespace GV {

/// The steering measurement and row count shared by the two wheel-suspension joints (chassis C, wheel W).
struct GVHinge2Steering {
    /// v0 along the axle made perpendicular to the steering axis, v1 completing the frame, both in the chassis
    /// frame. Left unchanged when either axis is zero or the two are parallel.
    static void MakeV0andV1(const engine::Transform* chassis, const engine::Transform* wheel,
                            const engine::Vector3& axis0, const engine::Vector3& axis1, engine::Vector3& v0,
                            engine::Vector3& v1);
    /// The steering angle in degrees: the axle's turn about the steering axis from its rest direction.
    static float MeasureAngle(const engine::Transform* chassis, const engine::Transform* wheel,
                              const engine::Vector3& axis1, const engine::Vector3& v0, const engine::Vector3& v1);
    /// 4 rows, one more for a powered or stopped steering axis, one more for a powered axle. Rewrites the stop
    /// state of both records; measures the angle only when the steering stops are active.
    static int RowCount(GVJointLimitMotor& limot0, GVJointLimitMotor& limot1, const std::function<float()>& angle);
};

}  // namespace GV
