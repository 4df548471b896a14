#pragma once
#include "engine/math/Matrix4x4.h"
#include "physics/dynamics/GVConstraint.h"

namespace GV {

/// Per-body record of one island solve, indexed by the body's island index.
struct BodyInfo {
    /// World inverse inertia in the upper-left 3x3 block.
    engine::Matrix4x4 invI;
    float invMass = 0.0f;
    /// invMass facc + v / h.
    engine::Vector3 tmp1l;
    /// invI tacc + w / h.
    engine::Vector3 tmp1a;
    /// Velocity change per unit time accumulated from the row multipliers.
    engine::Vector3 cforcel;
    engine::Vector3 cforcea;
};

struct QuickStepParameters {
    int num_iterations = 64;
    /// Over-relaxation factor.
    float w = 1.3f;
};

/// A uniform integer in [0, n): the world's seeded global generator, so that row orders replay exactly.
using RandomDraw = int (*)(int n);

/// The 3x3 block of m times v.
inline engine::Vector3 Mul3(const engine::Matrix4x4& m, const engine::Vector3& v) {
    return {m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z, m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z,
            m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z};
}

/// Fills rows 0 .. m - 1 as a joint expects to find them: all zero, unbounded, no bound link.
void PrefillRows(Constraint* J, int m);
/// rhs of every row = J . tmp1 of its bodies.
void multiply_J(int m, Constraint* J, const BodyInfo* binfo);
/// iMJ of every row from the bodies' inverse mass and world inverse inertia.
void compute_invM_JT(int m, Constraint* J, const BodyInfo* binfo);
/// cforce of every body = sum of iMJ lambda over its rows.
void multiply_invM_JT(int m, const Constraint* J, int nb, BodyInfo* binfo);
/// Projected Gauss-Seidel with over-relaxation over rows 0 .. m - 1: a fixed number of sweeps, the visiting order
/// reshuffled every eight sweeps. Rows arrive with rhs, cfm scaled by 1/h and lambda = 0; on return every body's
/// cforce holds the constraint velocity change per unit time.
void SOR_LCP_Managed(int m, Constraint* J, int nb, BodyInfo* binfo, const QuickStepParameters& qs, RandomDraw draw);
/// Force and torque the rows ofs .. ofs + m - 1 applied, from their unscaled Jacobians. The second body's values
/// are left alone when hasSecondBody is false.
void AccumulateFeedback(const Constraint* J, int ofs, int m, bool hasSecondBody, JointFeedback& feedback);

}  // namespace GV
