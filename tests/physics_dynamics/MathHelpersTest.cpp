/*
 * Pins down the numeric conventions of the vector, quaternion and matrix helpers on small inputs
 * that can be worked out by hand. Many cases aim at what a plain textbook version would do
 * differently: the branch limit in PlaneSpace, the zero quaternion, and the fourth row and column
 * of matrices, which the 3x3 and 4x3 helpers treat in their own ways. Matrix elements are indexed
 * as m[row][column], with the translation in column 3.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/dynamics/GVMath.h"
#include "physics/dynamics/Matrix4x4Extension.h"
#include "physics/dynamics/QuaternionExtension.h"
#include "physics/dynamics/Vector3Extension.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using namespace GV;

namespace {

// Compares by component within a few units in the last place, so a result of -0 still matches 0.
void ExpectVec(Vector3 expected, Vector3 actual) {
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.z, actual.z);
}

struct PlaneSpaceCase {
    Vector3 n, p, q;
};

TEST(Vector3Extension, PlaneSpaceGivesTheTangentBasisOfTheAxes) {
    const PlaneSpaceCase cases[] = {
        {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        // The nines make a component that PlaneSpace fails to write show up as a mismatch.
        Vector3 p{9, 9, 9}, q{9, 9, 9};
        Vector3Extension::PlaneSpace(c.n, p, q);
        ExpectVec(c.p, p);
        ExpectVec(c.q, q);
    }
}

TEST(Vector3Extension, PlaneSpaceSwitchesBranchAtTheSinglePrecisionConstant) {
    // abs(n.z) = 0.7071068 lies above sqrt(1/2) but not above 0.707107: the second branch, p.z == 0.
    float z = 0.7071068f;
    // x is chosen to give n unit length, which the perpendicularity and cross product checks below
    // rely on.
    Vector3 n{std::sqrt(1.0f - z * z), 0.0f, z};
    Vector3 p, q;
    Vector3Extension::PlaneSpace(n, p, q);
    EXPECT_EQ(0.0f, p.z);
    EXPECT_NEAR(0.0f, Vector3::Dot(n, p), 1e-6f);
    EXPECT_NEAR(0.0f, Vector3::Dot(n, q), 1e-6f);
    ExpectVec(Vector3::Cross(n, p), q);
}

TEST(Vector3Extension, DQfromWOfASpinAboutZ) {
    // The result is a rate of change, half the spin times the orientation: 0.5 * 2 = 1 in z and
    // nothing in w.
    Quaternion dq = Vector3Extension::DQfromW({0, 0, 2}, Quaternion::identity);
    EXPECT_FLOAT_EQ(0.0f, dq.x);
    EXPECT_FLOAT_EQ(0.0f, dq.y);
    EXPECT_FLOAT_EQ(1.0f, dq.z);
    EXPECT_FLOAT_EQ(0.0f, dq.w);
}

TEST(Vector3Extension, IsValidRejectsNaNOnly) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Vector3 v;
        bool valid;
    } cases[] = {{{0, 0, 0}, true}, {{inf, 0, 0}, true}, {{0, -inf, 0}, true},
                 {{nan, 0, 0}, false}, {{0, nan, 0}, false}, {{0, 0, nan}, false}};
    for (const auto& c : cases) EXPECT_EQ(c.valid, Vector3Extension::IsValid(c.v));
}

TEST(Vector3Extension, HasScale) {
    // The first scale is off by about 5e-7, inside the tolerance of 1e-6; the second is off by
    // 0.1.
    EXPECT_FALSE(Vector3Extension::HasScale({1, 1.0000005f, 1}, 1e-6f));
    EXPECT_TRUE(Vector3Extension::HasScale({1, 1, 0.9f}, 1e-6f));
}

TEST(QuaternionExtension, NormalizeAndMultiplyAdd) {
    Quaternion zero{0, 0, 0, 0};
    QuaternionExtension::Normalize(zero);
    // A division by the zero length would give NaN, which would carry into the sum and fail here.
    EXPECT_EQ(0.0f, zero.x + zero.y + zero.z + zero.w);
    Quaternion two{0, 0, 0, 2};
    QuaternionExtension::Normalize(two);
    EXPECT_FLOAT_EQ(1.0f, two.w);
    Quaternion q = Quaternion::identity;
    QuaternionExtension::MultiplyAdd(q, {0, 0, 1, 0}, 0.02f);
    EXPECT_FLOAT_EQ(0.02f, q.z);
    // The sum is not normalized again; otherwise w would drop to about 0.9998.
    EXPECT_FLOAT_EQ(1.0f, q.w);
    Quaternion t = QuaternionExtension::transpose({1, 2, 3, 4});
    EXPECT_EQ(-1.0f, t.x);
    EXPECT_EQ(4.0f, t.w);
}

TEST(Matrix4x4Extension, Multiply3x3AndCrossMatrixCorners) {
    Matrix4x4 id = Matrix4x4Extension::Multiply3x3(Matrix4x4::identity, Matrix4x4::identity);
    EXPECT_EQ(Matrix4x4::identity, id);
    Matrix4x4 c = Matrix4x4Extension::SetCrossMatrixPlus({1, 2, 3});
    EXPECT_EQ(0.0f, c.m[3][3]);
    // c has 0 in this corner, so the 1 is set by Multiply3x3 and does not come from the product.
    EXPECT_EQ(1.0f, Matrix4x4Extension::Multiply3x3(c, c).m[3][3]);
    ExpectVec(Vector3::Cross({1, 2, 3}, {4, 5, 6}), c.MultiplyVector({4, 5, 6}));
}

TEST(Matrix4x4Extension, Add4x3SumsThreeColumnsOverAllRows) {
    Matrix4x4 a = Matrix4x4::identity, b = Matrix4x4::identity;
    a.m[3][0] = 1;
    b.m[3][0] = 2;
    a.m[0][3] = 5;
    b.m[2][3] = 7;
    Matrix4x4 s = Matrix4x4Extension::Add4x3(a, b);
    EXPECT_EQ(3.0f, s.m[3][0]);
    // Column 3 is not summed: the 5 and the 7 are dropped, and the corner is 1 where a full sum
    // would give 2.
    EXPECT_EQ(0.0f, s.m[0][3]);
    EXPECT_EQ(0.0f, s.m[2][3]);
    EXPECT_EQ(1.0f, s.m[3][3]);
    EXPECT_EQ(2.0f, s.m[1][1]);
}

TEST(Matrix4x4Extension, ColumnAndTransposedProduct) {
    // A quarter turn about y: right becomes (0, 0, -1), forward becomes (1, 0, 0).
    Matrix4x4 r = Matrix4x4::identity;
    r.m[0][0] = 0, r.m[0][2] = 1, r.m[2][0] = -1, r.m[2][2] = 0;
    r.m[1][3] = 4;
    ExpectVec({0, 0, -1}, Matrix4x4Extension::GetColumn3(r, 0));
    ExpectVec({0, 4, 0}, Matrix4x4Extension::GetColumn3(r, 3));
    // The transpose undoes the turn, taking the turned right vector back to (1, 0, 0).
    ExpectVec({1, 0, 0}, Matrix4x4Extension::MultiplyVectorByTranspose(r, {0, 0, -1}));
}

TEST(GVMath, AbsKeepsRowAndColumnThree) {
    Matrix4x4 m = Matrix4x4::zero;
    m.m[0][1] = -2;
    m.m[3][0] = -4;
    m.m[0][3] = -5;
    Matrix4x4 a = GVMath::Abs3x3(m);
    EXPECT_EQ(2.0f, a.m[0][1]);
    // Only the upper 3x3 part loses its signs; row 3 and column 3 pass through unchanged.
    EXPECT_EQ(-4.0f, a.m[3][0]);
    EXPECT_EQ(-5.0f, a.m[0][3]);
    ExpectVec({1, 2, 3}, GVMath::Abs3({-1, 2, -3}));
}

}  // namespace
