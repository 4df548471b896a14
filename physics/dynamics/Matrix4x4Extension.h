#pragma once
#include "engine/math/Matrix4x4.h"

namespace GV {

/// 3x3 helpers over the upper-left block of a 4x4 matrix.
struct Matrix4x4Extension {
    /// (m[0][i], m[1][i], m[2][i]); i must lie in 0..3.
    static engine::Vector3 GetColumn3(const engine::Matrix4x4& m, int i) { return {m.m[0][i], m.m[1][i], m.m[2][i]}; }
    /// Transpose of the 3x3 block times v: a world direction in the axes of a rotation matrix.
    static engine::Vector3 MultiplyVectorByTranspose(const engine::Matrix4x4& m, const engine::Vector3& v) {
        return {m.m[0][0] * v.x + m.m[1][0] * v.y + m.m[2][0] * v.z,
                m.m[0][1] * v.x + m.m[1][1] * v.y + m.m[2][1] * v.z,
                m.m[0][2] * v.x + m.m[1][2] * v.y + m.m[2][2] * v.z};
    }
    /// The cross-product matrix of a (matrix times v = a x v); row 3 and column 3 are all zero.
    static engine::Matrix4x4 SetCrossMatrixPlus(const engine::Vector3& a);
    /// Product of the two 3x3 blocks; row 3 and column 3 become (0, 0, 0, 1).
    static engine::Matrix4x4 Multiply3x3(const engine::Matrix4x4& m1, const engine::Matrix4x4& m2);
    /// Columns 0..2 summed over all four rows; column 3 becomes (0, 0, 0, 1).
    static engine::Matrix4x4 Add4x3(const engine::Matrix4x4& m1, const engine::Matrix4x4& m2);
};

}  // namespace GV
