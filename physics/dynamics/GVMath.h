#pragma once
#include <cmath>

#include "engine/math/Matrix4x4.h"

namespace GV {

/// Absolute values, used by the separating-axis tests.
struct GVMath {
    static engine::Vector3 Abs3(const engine::Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
    /// Abs of the 3x3 block; row 3 and column 3 copied unchanged.
    static engine::Matrix4x4 Abs3x3(const engine::Matrix4x4& m) {
        engine::Matrix4x4 r = m;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) r.m[row][col] = std::fabs(m.m[row][col]);
        return r;
    }
};

}  // namespace GV
