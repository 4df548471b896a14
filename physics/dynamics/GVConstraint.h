#pragma once
#include <limits>

#include "engine/math/Vector3.h"

namespace GV {

/// The largest finite float: the unbounded multiplier limit of a row.
inline constexpr float GV_MAX = std::numeric_limits<float>::max();

/// One scalar velocity constraint between the first body of a joint and, optionally, a second body. Joints write
/// the Jacobian, `c`, `cfm`, the bounds and `findex`; the solver writes `rhs`, `lambda` and `order` and leaves the
/// rest as the joint wrote it (its sweeps work on records of their own, see SolverWorkspace), so that the joint
/// feedback reads the Jacobian from here. Every pass over the rows reads these records: they hold nothing else.
struct Constraint {
    /// 1 / h, written by the solver before any joint writes its rows.
    static inline float fps = 0.0f;

    engine::Vector3 J1l, J1a, J2l, J2a;
    float c = 0.0f;
    float cfm = 0.0f;
    float lo = 0.0f;
    /// Upper bound, or with findex >= 0 the factor on the linked row's multiplier.
    float hi = 0.0f;
    /// -1: fixed bounds. Otherwise a row of the same joint (0-based from the joint's first row); the solver makes
    /// it absolute after getInfo2.
    int findex = 0;
    float rhs = 0.0f;
    float lambda = 0.0f;
    int b1 = 0;
    /// -1 when the joint has no second body.
    int b2 = 0;
    /// The row visited at this place in the last sweeps' order.
    int order = 0;
};

/// How many rows a joint wants this step (m) and where they start in the shared array (ofs).
struct Info1 {
    int m = 0;
    int ofs = 0;
};

/// Force and torque a joint's rows applied to its first and second body in the last step.
struct JointFeedback {
    engine::Vector3 f1, t1, f2, t2;
};

/// A joint's own segment of the shared row array, indexed 0 .. count - 1. Valid only during getInfo2.
class ConstraintRows {
public:
    ConstraintRows(Constraint* rows, int count) : rows_(rows), count_(count) {}
    Constraint& operator[](int i) const { return rows_[i]; }
    int size() const { return count_; }

private:
    Constraint* rows_;
    int count_;
};

}  // namespace GV
