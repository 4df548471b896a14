#pragma once
#include "engine/math/Quaternion.h"
#include "physics/dynamics/Axis.h"
#include "physics/dynamics/GVJoint.h"
#include "physics/dynamics/GVJointCapture.h"
#include "physics/dynamics/GVJointLimitMotor.h"

namespace GV {

/// Lets the first body slide along one axis relative to the second: three rows keeping the rotations equal, two
/// keeping the first body's centre on the axis line, and a sixth row for the stops or the motor.
class GVSlider : public GVJoint {
    ENGINE_COMPONENT(GVSlider, GVJoint)
public:
    GVSlider() = default;
    GVSlider(const GVSlider&) = default;

    /// Which axis of the joint object is the slide axis.
    Axis axis = Axis::Y;
    /// Stops (length units from the rest position) and motor (length units per second).
    GVJointLimitMotor limot;

    void getInfo1(Info1& info) override;
    void getInfo2(ConstraintRows rows) override;
    void InitAfterResetScales() override;

    /// How far the first body has slid along its axis from the rest position; 0 while the joint has no rows.
    float GetPosition() const;
    float GetPositionRate() const;
    /// Pushes the first body along the axis and the second body back, through the line between their centres.
    void AddForce(float force);

private:
    engine::Vector3 axis1_;
    engine::Quaternion qrel{0, 0, 0, 0};
    /// The first body's centre at capture, in the second body's (or the joint object's) frame.
    engine::Vector3 offset;
    GVJointCapture capture_;
};

}  // namespace GV
