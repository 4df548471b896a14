#pragma once
#include "engine/math/Quaternion.h"
#include "physics/dynamics/Axis.h"
#include "physics/dynamics/GVJoint.h"
#include "physics/dynamics/GVJointCapture.h"
#include "physics/dynamics/GVJointLimitMotor.h"

namespace GV {

/// Lets the bodies turn about one axis through one point: three ball rows, two rows keeping the axes aligned, and
/// a sixth row for the stops or the motor. The axis is one of the joint object's axes at capture.
class GVHinge : public GVJoint {
    ENGINE_COMPONENT(GVHinge, GVJoint)
public:
    GVHinge() = default;
    GVHinge(const GVHinge&) = default;

    /// Which axis of the joint object is the hinge axis.
    Axis axis = Axis::Y;
    /// Stops (degrees, from the rest configuration) and motor (degrees per second) about the hinge axis.
    GVJointLimitMotor limot;

    void getInfo1(Info1& info) override;
    void getInfo2(ConstraintRows rows) override;
    void InitAfterResetScales() override;

    /// The hinge angle in degrees, 0 in the rest configuration; 0 while the joint has no rows to build.
    float GetAngle() const;
    /// Radians per second about the hinge axis, first body relative to the second.
    float GetAngleRate() const;
    /// Turns the first body about the hinge axis, and the second body the other way.
    void AddTorque(float torque);

private:
    engine::Vector3 anchor1_;
    engine::Vector3 anchor0_;
    engine::Vector3 axis1_;
    /// In the second body's frame, or the joint object's own unit axis without one.
    engine::Vector3 axis0_;
    engine::Quaternion qrel{0, 0, 0, 0};
    /// Degrees, as measured by the last stop test.
    float angle = 0.0f;
    GVJointCapture capture_;
};

}  // namespace GV
