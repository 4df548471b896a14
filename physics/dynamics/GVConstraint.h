#pragma once
#include <limits>

#include "engine/math/Vector3.h"

namespace GV {

/// The largest finite float: the unbounded multiplier limit of a row.
inline constexpr float GV_MAX = std::numeric_limits<float>::max();

/// A row's Jacobian as its joint wrote it, kept before the solver scales the row.
struct ConstraintCopy {
    engine::Vector3 J1l, J1a, J2l, J2a;
    float hi = 0.0f;
};

/// Inverse mass times Jacobian of a row, world frame.
struct ConstraintiMJ {
    engine::Vector3 J1l, J1a, J2l, J2a;
};

/// One scalar velocity constraint between the first body of a joint and, optionally, a second body. Joints write
/// the Jacobian, `c`, `cfm`, the bounds and `findex`; the rest is the solver's scratch, kept beside the row so a
/// sweep touches one record per row.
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
    ConstraintCopy Copy;
    ConstraintiMJ iMJ;
    float Ad = 0.0f;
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
