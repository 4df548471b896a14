/*
 * Checks Matrix4x4 against hand-worked transforms and against its own algebra: a composed matrix
 * must equal the product of its parts, and a matrix times its inverse must give the identity.
 * NearMatrix compares whole matrices within a tolerance, while Near and SameRotation handle
 * vectors and rotations. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "MathExpect.h"
#include "engine/math/Matrix4x4.h"

using namespace engine;

namespace {

// Stops at the first differing element, so a failure names one row and column and prints both
// matrices.
testing::AssertionResult NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-4f) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (Maths::Abs(a.m[i][j] - b.m[i][j]) > tolerance)
                return testing::AssertionFailure() << "[" << i << "][" << j << "]\n" << a.ToString() << "\n!=\n"
                                                   << b.ToString();
    return testing::AssertionSuccess();
}

}  // namespace

TEST(Matrix4x4, TRSHoldsTheScaledAxesInColumnsAndMovesPoints) {
    Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up);
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, yaw, {2, 3, 4});
    EXPECT_TRUE(Near(static_cast<Vector3>(m.GetColumn(2)), Vector3(4, 0, 0)));  // forward turned right, scaled 4
    EXPECT_TRUE(Near(m.GetPosition(), {1, 2, 3}));
    // The point is scaled to (0, 0, 4), yawed to (4, 0, 0), then moved by (1, 2, 3), which gives
    // (5, 2, 3).
    EXPECT_TRUE(Near(m.MultiplyPoint3x4({0, 0, 1}), {5, 2, 3}));
    EXPECT_TRUE(Near(m.MultiplyPoint({0, 0, 1}), {5, 2, 3}));
    EXPECT_TRUE(Near(m.MultiplyVector({0, 0, 1}), {4, 0, 0}));
    Quaternion q = Quaternion::Euler(10, 200, -30);
    Vector3 p(0.5f, -1, 2), t(3, 1, -2), s(1, 2, 0.5f);
    Matrix4x4 general = Matrix4x4::TRS(t, q, s);
    EXPECT_TRUE(Near(general.MultiplyPoint3x4(p), q * Vector3::Scale(p, s) + t));
    EXPECT_TRUE(NearMatrix(general, Matrix4x4::Translate(t) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(s)));
    EXPECT_TRUE(SameRotation(general.rotation(), q));
    EXPECT_TRUE(Near(general.lossyScale(), s));
    EXPECT_TRUE(general.ValidTRS());
    EXPECT_TRUE(NearMatrix(general * general.inverse(), Matrix4x4::identity));
}

TEST(Matrix4x4, GeneralInverseOfANonAffineMatrix) {
    Matrix4x4 m;
    // The last row is not (0, 0, 0, 1), so an inverse that assumes an affine matrix would fail
    // here.
    float values[4][4] = {{2, 1, 0, 3}, {0.5f, 4, -1, 0}, {1, 0, 3, -2}, {0.25f, -1, 0.5f, 2}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m.m[i][j] = values[i][j];
    EXPECT_FALSE(m.ValidTRS());
    Matrix4x4 inv = Matrix4x4::Inverse(m);
    EXPECT_TRUE(NearMatrix(m * inv, Matrix4x4::identity));
    EXPECT_TRUE(NearMatrix(inv * m, Matrix4x4::identity));
    EXPECT_NEAR(m.determinant() * inv.determinant(), 1, 1e-4f);
    EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).determinant(), 24, 1e-5f);

    Matrix4x4 singular = m;
    // Row 3 becomes twice row 0, so the determinant is zero and the inverse must be the zero
    // matrix, not infinities.
    singular.SetRow(3, singular.GetRow(0) * 2.0f);
    EXPECT_EQ(singular.inverse(), Matrix4x4::zero);
    EXPECT_EQ(singular.determinant(), 0.0f);
}

TEST(Matrix4x4, RowsColumnsAndTranspose) {
    Matrix4x4 m = Matrix4x4::zero;
    m.SetColumn(1, {1, 2, 3, 4});
    // Replaces the 4 that SetColumn left at [3][1] with 6, which pins the index order as row, then
    // column.
    m.SetRow(3, {5, 6, 7, 8});
    EXPECT_EQ(m.m[2][1], 3);
    EXPECT_EQ(m.m[3][1], 6);
    EXPECT_EQ(m.GetRow(3), Vector4(5, 6, 7, 8));
    EXPECT_EQ(m.transpose().GetColumn(3), Vector4(5, 6, 7, 8));
    EXPECT_TRUE(Matrix4x4().isIdentity());
    EXPECT_FALSE(m.isIdentity());
    EXPECT_EQ(Matrix4x4::identity * Vector4(1, 2, 3, 4), Vector4(1, 2, 3, 4));
}

TEST(Matrix4x4, ValidTRSRejectsShearAndProjection) {
    Matrix4x4 shear;
    // Column 1 becomes (0.5, 1, 0), no longer perpendicular to column 0.
    shear.m[0][1] = 0.5f;
    EXPECT_FALSE(shear.ValidTRS());
    EXPECT_FALSE(Matrix4x4::Perspective(60, 1.5f, 0.3f, 100).ValidTRS());
    // A zero scale flattens an axis and is rejected, while a mirroring negative scale passes.
    EXPECT_FALSE(Matrix4x4::Scale({1, 0, 1}).ValidTRS());
    EXPECT_TRUE(Matrix4x4::Scale({-1, 2, 1}).ValidTRS());
}

TEST(Matrix4x4, ProjectionsMapTheViewVolumeToClipSpace) {
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 10);
    // The view looks down -z: the near plane at z = -1 maps to -1 and the far plane at z = -10 to
    // 1.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -1}), {0, 0, -1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -10}), {0, 0, 1}));
    EXPECT_TRUE(Near(p.MultiplyPoint({2, 1, -1}), {1, 1, -1}));  // tan(45) * aspect at the near plane
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.5f, 10);
    EXPECT_TRUE(Near(o.MultiplyPoint({4, -2, -0.5f}), {1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -10}), {0, 0, 1}));
    Matrix4x4 look = Matrix4x4::LookAt({0, 0, -5}, Vector3::zero, Vector3::up);
    // LookAt maps local space to world, so the point five units ahead of an eye at z = -5 is the
    // origin.
    EXPECT_TRUE(Near(look.MultiplyPoint3x4({0, 0, 5}), Vector3::zero));
}
