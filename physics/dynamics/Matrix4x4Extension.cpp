/*
 * Builds cross-product matrices and combines parts of two matrices. Results go into a fresh zero
 * matrix, so entries not written stay zero.
 */
#include "physics/dynamics/Matrix4x4Extension.h"

namespace GV {

using engine::Matrix4x4;

// For a = (0, 0, 1) and v = (1, 0, 0) only m[1][0] = 1 counts, giving (0, 1, 0) = a x v.
Matrix4x4 Matrix4x4Extension::SetCrossMatrixPlus(const engine::Vector3& a) {
    Matrix4x4 r = Matrix4x4::zero;
    r.m[0][1] = -a.z;
    r.m[0][2] = a.y;
    r.m[1][0] = a.z;
    r.m[1][2] = -a.x;
    r.m[2][0] = -a.y;
    r.m[2][1] = a.x;
    return r;
}

Matrix4x4 Matrix4x4Extension::Multiply3x3(const Matrix4x4& m1, const Matrix4x4& m2) {
    Matrix4x4 r = Matrix4x4::zero;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r.m[row][col] = m1.m[row][0] * m2.m[0][col] + m1.m[row][1] * m2.m[1][col] + m1.m[row][2] * m2.m[2][col];
    r.m[3][3] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4Extension::Add4x3(const Matrix4x4& m1, const Matrix4x4& m2) {
    Matrix4x4 r = Matrix4x4::zero;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) r.m[row][col] = m1.m[row][col] + m2.m[row][col];
    r.m[3][3] = 1.0f;
    return r;
}

}  // namespace GV
