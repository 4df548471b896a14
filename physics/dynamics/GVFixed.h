#pragma once
#include "engine/math/Quaternion.h"
#include "physics/dynamics/GVJoint.h"
#include "physics/dynamics/GVJointCapture.h"

namespace GV {

/// Weld: keeps the first body's centre at a point carried by the second body (or by the joint object) and the
/// bodies' relative rotation constant. Six rows, no freedom.
class GVFixed : public GVJoint {
    ENGINE_COMPONENT(GVFixed, GVJoint)
public:
    GVFixed() = default;
    GVFixed(const GVFixed&) = default;

    void getInfo1(Info1& info) override;
    void getInfo2(ConstraintRows rows) override;
    void InitAfterResetScales() override;

private:
    /// conj(q1) * q2 at capture, the joint object's rotation standing in for a missing second body.
    engine::Quaternion qrel;
    /// The first body's centre at capture, in the second body's (or the joint object's) local frame.
    engine::Vector3 offset;
    GVJointCapture capture_;
};

}  // namespace GV
