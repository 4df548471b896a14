#pragma once
#include "physics/dynamics/GVJoint.h"
#include "physics/dynamics/GVJointCapture.h"
#include "physics/dynamics/GVJointLimitMotor.h"

namespace GV {

/// A wheel-suspension joint that holds the wheel's centre rather than a shared anchor: the centre stays on the
/// line through the chassis anchor along the joint object's forward axis, `rake` from the anchor. The constrained
/// hinge direction can turn towards the line from the steering axis to the wheel centre (`rotToPos`). The
/// chassis (body0) is the first body of the rows.
class GVHinge3 : public GVJoint {
    ENGINE_COMPONENT(GVHinge3, GVJoint)
public:
    GVHinge3() = default;
    GVHinge3(const GVHinge3&) = default;

    /// Steering axis: stops (degrees) and motor (degrees per second).
    GVJointLimitMotor limot0;
    /// Axle: motor only.
    GVJointLimitMotor limot1;
    /// The wheel centre's distance along the joint object's forward axis, in its local units; set at capture.
    float rake = 0.0f;
    /// 0: the hinge direction is the axes' cross product; 1: the direction from the steering axis to the wheel.
    float rotToPos = 0.0f;
    /// suspension parameters (erp,cfm)
    float susp_erp = 0.0f;
    float susp_cfm = 0.0f;
    float susp_preload = 0.0f;

    void getInfo1(Info1& info) override;
    void getInfo2(ConstraintRows rows) override;
    void InitAfterResetScales() override;

    /// The steering angle in degrees; 0 while the joint has no rows to build.
    float MeasureHinge2Angle() const;
    /// The steering axis in world coordinates.
    engine::Vector3 WorldAxis0() const;

protected:
    void Attach() override { Attach2(); }

private:
    void HINGE3_GET_AXIS_INFO(engine::Vector3& wax0, engine::Vector3& wax1, engine::Vector3& wforward,
                              float& sin_angle, float& cos_angle) const;
    void setBall3(ConstraintRows rows, const engine::Vector3& wright, const engine::Vector3& wup,
                  const engine::Vector3& wforward) const;
    const JointNode& node0() const { return node1_; }
    const JointNode& node1() const { return node0_; }

    engine::Vector3 anchor0;
    engine::Vector3 axis0;
    engine::Vector3 axis1;
    float c0 = 0.0f;
    float s0 = 0.0f;
    engine::Vector3 v0;
    engine::Vector3 v1;
    GVJointCapture capture_;
};

}  // namespace GV
