#pragma once
#include <cstdint>
#include <vector>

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

/// Fills out with the next n raw 32-bit draws of the world's seeded global generator, so that row orders replay
/// exactly. A row shuffle draws index i in [0, i] as the draw's remainder by i + 1.
using RandomBits = void (*)(uint32_t* out, int n);

/// The 3x3 block of m times v.
inline engine::Vector3 Mul3(const engine::Matrix4x4& m, const engine::Vector3& v) {
    return {m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z, m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z,
            m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z};
}

/// Fills rows 0 .. m - 1 as a joint expects to find them: Jacobian, c and cfm zero, unbounded, no bound link.
void PrefillRows(Constraint* J, int m);
/// Every row as the solver takes it, in one pass: rhs = c / h - J . tmp1 of its bodies, cfm scaled by 1 / h, and
/// lambda = 0.
void multiply_J(int m, Constraint* J, const BodyInfo* binfo, float h);
/// Scratch of the sweeps, kept by the caller so that steady-state solves allocate nothing. A sweep touches only
/// what it needs: the rows' sweep data packed in records of their own, written in visiting order and moved into the
/// new one (by the first sweep in it) whenever the order changes, so that a sweep reads them front to back, and the
/// multipliers (in row order, found through the visiting order) and the bodies' velocity changes in dense arrays.
/// The scaled Jacobian and the velocity changes are four floats wide, so that a sweep works on whole vectors: the
/// Jacobian's fourth lanes carry the row's scalars, those of the velocity changes stay zero.
struct SolverWorkspace {
    /// Two cache lines: the sweeps stream through these, so every byte saved is time saved.
    struct alignas(64) Row {
        /// J scaled by w / (J iM J' + cfm); the fourth lanes hold rhs (scaled alike), Ad = the scale times cfm,
        /// lo, and hi (for a linked row the factor on the linked row's multiplier).
        float J1l[4], J1a[4], J2l[4], J2a[4];
        /// iM J', unscaled, three floats each: iJ1l, iJ1a, iJ2l, iJ2a.
        float iJ[12];
        /// The linked row's index (findex made absolute), or where the bounds are fixed the row's own with the
        /// sign bit set: the multiplier to read is found without a branch, in a sweep that meets both kinds in no
        /// predictable order.
        int bound;
        /// Byte offsets into the velocity changes: the first body's, the second body's to read, and the second
        /// body's to write. A row without a second body reads the always-zero slot nb and writes the slot after
        /// it, so that every row takes the same path and the zero slot stays zero whatever the row computes.
        uint32_t b1, b2, b2out;
    };
    static_assert(sizeof(Row) == 128);
    struct alignas(16) Force {
        float l[4], a[4];
    };
    /// The rows in visiting order, and room for the next order.
    std::vector<Row> visit, next;
    /// The row visited at each place, and room for the next order.
    std::vector<int> order, nextOrder;
    /// For a reshuffle: the place in the last order of the row that goes to each place.
    std::vector<int> moved;
    /// The raw draws of one shuffle, and for each divisor d the constant that gives a draw's remainder by d
    /// without a division.
    std::vector<uint32_t> draws;
    std::vector<uint64_t> remainderBy;
    std::vector<float> lambda;
    /// One per body, then an always-zero one that rows without a second body read, and one they write.
    std::vector<Force> force;
};

/// Projected Gauss-Seidel with over-relaxation over rows 0 .. m - 1: a fixed number of sweeps, the visiting order
/// reshuffled every eight sweeps. Rows arrive with rhs, cfm scaled by 1/h and lambda = 0; on return every row has
/// its lambda (and a linked row its last bounds) and every body's cforce holds the constraint velocity change per
/// unit time.
void SOR_LCP_Managed(int m, Constraint* J, int nb, BodyInfo* binfo, const QuickStepParameters& qs, RandomBits bits,
                     SolverWorkspace& work);
/// The same with a workspace of its own.
void SOR_LCP_Managed(int m, Constraint* J, int nb, BodyInfo* binfo, const QuickStepParameters& qs, RandomBits bits);
/// Force and torque the rows ofs .. ofs + m - 1 applied, from their unscaled Jacobians. The second body's values
/// are left alone when hasSecondBody is false.
void AccumulateFeedback(const Constraint* J, int ofs, int m, bool hasSecondBody, JointFeedback& feedback);

}  // namespace GV
