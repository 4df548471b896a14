#pragma once
#include "physics/dynamics/GVConstraint.h"

namespace GV {

class GVJoint;

/// Stops and motor of one joint axis, and the builder of that axis's extra row. Rotational stops and speeds are
/// in degrees and degrees per second; the row carries radians.
class GVJointLimitMotor {
public:
    /// powered joint: velocity, max force, if not at any stop
    float vel = 0.0f;
    float fmax = 0.0f;
    /// joint limits, relative to initial position
    float lostop = -GV_MAX;
    float histop = GV_MAX;
    /// when powering away from joint limits
    float fudge_factor = 1.0f;
    /// cfm to use when not at a stop
    float normal_cfm = 1e-5f;
    /// erp and cfm for when at joint limit
    float stop_erp = 0.2f;
    float stop_cfm = 1e-4f;
    /// restitution factor
    float bounce = 0.0f;
    /// 0=free, 1=at lo limit, 2=at hi limit
    int limit = 0;
    /// if at limit, amount over limit
    float limit_err = 0.0f;

    /// Ordered stops of which at least one lies within +-180 degrees.
    bool HasRotationalLimits() const { return lostop <= histop && (histop <= 180.0f || lostop >= -180.0f); }
    /// Sets limit and limit_err for an angle in degrees; true when at a stop.
    bool testRotationalLimit(float angle);
    /// Writes the axis's motor or limit row at srow (ax1 a unit world axis); returns the rows written, 0 or 1.
    /// A motor powered at a stop pushes the bodies directly instead of getting a row.
    int addLimot(GVJoint& joint, ConstraintRows rows, int srow, const engine::Vector3& ax1, bool rotational) const;
};

}  // namespace GV
