#pragma once
#include "physics/dynamics/GVJoint.h"
#include "physics/dynamics/GVJointCapture.h"
#include "physics/dynamics/GVJointLimitMotor.h"

namespace GV {

/// Hangs a wheel (body1) on a chassis (body0): a suspension-and-steering axis fixed in the chassis (the joint
/// object's up at capture) and an axle fixed in the wheel (its right). The wheel turns about the axle, steers
/// about the suspension axis and moves along it against a soft, pre-loaded spring; the angle between the axes is
/// held. The chassis is the first body of the rows.
class GVHinge2 : public GVJoint {
    ENGINE_COMPONENT(GVHinge2, GVJoint)
public:
    GVHinge2() = default;
    GVHinge2(const GVHinge2&) = default;

    /// Steering axis: stops (degrees) and motor (degrees per second).
    GVJointLimitMotor limot0;
    /// Axle: motor only.
    GVJointLimitMotor limot1;
    /// suspension parameters (erp,cfm)
    float susp_erp = 0.0f;
    float susp_cfm = 0.0f;
    /// Shifts the suspension's rest point along the axis.
    float susp_preload = 0.0f;

    void getInfo1(Info1& info) override;
    void getInfo2(ConstraintRows rows) override;
    void InitAfterResetScales() override;

    /// The steering angle in degrees; 0 while the joint has no rows to build.
    float MeasureHinge2Angle() const;
    /// The chassis anchor's lead over the wheel anchor along the suspension axis.
    float GetPosition() const;

protected:
    void Attach() override { Attach2(); }

private:
    void HINGE2_GET_AXIS_INFO(engine::Vector3& ax0, engine::Vector3& ax1, engine::Vector3& axis, float& sin_angle,
                              float& cos_angle) const;
    void setBall2(ConstraintRows rows, const engine::Vector3& ax0) const;
    const JointNode& node0() const { return node1_; }
    const JointNode& node1() const { return node0_; }

    engine::Vector3 anchor0;
    engine::Vector3 anchor1;
    engine::Vector3 axis0;
    engine::Vector3 axis1;
    float c0 = 0.0f;
    float s0 = 0.0f;
    engine::Vector3 v0;
    engine::Vector3 v1;
    GVJointCapture capture_;
};

}  // namespace GV
