#pragma once
#include <array>

#include "physics/dynamics/Axis.h"
#include "physics/dynamics/GVJoint.h"
#include "physics/dynamics/GVJointCapture.h"
#include "physics/dynamics/GVJointLimitMotor.h"

namespace GV {

/// An optional ball-and-socket part and up to three limited or powered rotation axes: axis 0 fixed in body0,
/// axis 1 fixed in body1 and axis 2 perpendicular to both. No row keeps axes 0 and 1 perpendicular. The stops are
/// tested on angles split from the bodies' relative rotation, the axis carrying most of it first.
class GVUniversal : public GVJoint {
    ENGINE_COMPONENT(GVUniversal, GVJoint)
public:
    GVUniversal() = default;
    GVUniversal(const GVUniversal&) = default;

    /// One entry of the angle split.
    struct SortRotations {
        engine::Vector3 waxis;
        int index = 0;
        /// Projection of the rotation vector on waxis, degrees.
        float angle = 0.0f;
        float amount = 0.0f;
        SortRotations() = default;
        SortRotations(const engine::Vector3& _waxis, int _index, const engine::Vector3& qaxis);
        void Update(const engine::Vector3& qaxis);
    };

    /// Ball and Socket part of this joint
    bool ball = true;
    /// Relative to body0, using body0 local coordinate system
    Axis axis0_ = Axis::Y;
    /// Relative to body1, using body1 local coordinate system
    Axis axis1_ = Axis::X;
    /// GVJointLimitMotor for axis 0
    GVJointLimitMotor limot0;
    /// GVJointLimitMotor for axis 1
    GVJointLimitMotor limot1;
    /// GVJointLimitMotor for axis 2, perpendicular to axis 0 and 1
    GVJointLimitMotor limot2;

    void getInfo1(Info1& info) override;
    void getInfo2(ConstraintRows rows) override;
    void InitAfterResetScales() override;

    /// The angles (degrees) about axes 0, 1, 2 of the second body's rotation relative to the first; also hands
    /// back the rotation vector (degrees) and angle. Zero while the joint has no rows to build.
    engine::Vector3 getAngles(engine::Vector3& qaxis, float& angle);

protected:
    /// Draws the joint point, the three axes and the rotation vector in the scene editor's debug lines.
    void OnFrame() override;

private:
    engine::Vector3 axis0() const;
    engine::Vector3 axis1() const;
    void getAxes(engine::Vector3& waxis0, engine::Vector3& waxis1, engine::Vector3& waxis2) const;

    engine::Vector3 anchor1_;
    engine::Vector3 anchor0_;
    /// Work list of the angle split; at most three entries, reused.
    std::array<SortRotations, 3> sortRotations;
    GVJointCapture capture_;
};

}  // namespace GV
