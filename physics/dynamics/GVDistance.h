#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "physics/dynamics/GVJoint.h"
#include "physics/dynamics/GVJointCapture.h"

namespace GV {

/// Keeps two end points at a target distance (both limits: a rod), no closer than it (low limit: a strut) or no
/// farther than it (high limit: a rope). Each end is fixed in a body, or, without one, is a scene object's
/// position read anew at every use. At most one row, only while a switched-on limit is violated.
class GVDistance : public GVJoint {
    ENGINE_COMPONENT(GVDistance, GVJoint)
public:
    GVDistance();
    GVDistance(const GVDistance&) = default;

    /// End 0, on the second body's side: read at capture, or at every use without a second body. None: the
    /// second body's origin.
    engine::Handle<engine::Transform> endPoint0;
    /// End 1, on the first body's side, read at capture. None: the first body's centre.
    engine::Handle<engine::Transform> endPoint1;
    /// Negative values count as 0.
    float targetDistance = 0.0f;
    /// Enforce distance >= target.
    bool lowLimit = true;
    /// Enforce distance <= target.
    bool highLimit = true;

    /// World position of end 0; (0, 0, 0) when there is nothing to read it from.
    engine::Vector3 WorldPos0_() const;
    engine::Vector3 WorldPos1_() const;
    /// The distance from end 1 to end 0, with the unit direction from end 1 to end 0 in axis (zero when the ends
    /// coincide).
    float GetDistance(engine::Vector3& axis) const;
    float TargetDistance() const { return targetDistance > 0.0f ? targetDistance : 0.0f; }
    float Distance() const;

    void getInfo1(Info1& info) override;
    void getInfo2(ConstraintRows rows) override;
    /// Captures the end points in the bodies' frames.
    void InitAfterResetScales() override;

private:
    bool TryWorldPos0(engine::Vector3& p) const;
    bool TryWorldPos1(engine::Vector3& p) const;
    /// Warns the first time the joint cannot build its row.
    void WarnOnce(const char* why);

    engine::Vector3 anchor1_;
    engine::Vector3 anchor0_;
    /// Unit direction from end 1 to end 0 for this step.
    engine::Vector3 waxis0;
    /// Current distance for this step.
    float distance0 = 0.0f;
    GVJointCapture capture_;
    bool warned_ = false;
};

}  // namespace GV
