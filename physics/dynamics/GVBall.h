#pragma once
#include "physics/dynamics/GVJoint.h"
#include "physics/dynamics/GVJointCapture.h"

namespace GV {

/// Ball and socket: keeps one point of the first body on one point of the second body (or on the joint object's
/// position without a second body); the bodies turn freely about it. Three rows.
class GVBall : public GVJoint {
    ENGINE_COMPONENT(GVBall, GVJoint)
public:
    GVBall() = default;
    GVBall(const GVBall&) = default;

    void getInfo1(Info1& info) override;
    void getInfo2(ConstraintRows rows) override;
    /// The joint object's position, captured in both bodies' frames.
    void InitAfterResetScales() override;

private:
    engine::Vector3 anchor1_;
    /// In the second body's frame; the world point at capture without one (the rows do not read it then).
    engine::Vector3 anchor0_;
    GVJointCapture capture_;
};

}  // namespace GV
