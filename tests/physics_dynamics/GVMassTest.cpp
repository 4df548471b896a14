/*
 * Checks a mass record, made of mass, centre, inertia tensor and stored inverses, against closed
 * formulas. Shape setters fill the record and its inverses together, and the other operations
 * combine, shift or turn what is there. Fields can also be written directly, which leaves the
 * inverses as they were.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "physics/dynamics/GVMass.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using GV::GVMass;

namespace {

// Compares the three diagonal entries and leaves the others unchecked.
void ExpectDiagonal(const Matrix4x4& m, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(x, m.m[0][0], tolerance);
    EXPECT_NEAR(y, m.m[1][1], tolerance);
    EXPECT_NEAR(z, m.m[2][2], tolerance);
}

TEST(GVMass, NewAndZeroRecordsAreInvalidWithZeroInverses) {
    GVMass m;
    EXPECT_FALSE(m.IsValid());
    m.SetBoxTotal(1, {1, 1, 1});
    m.SetZero();
    EXPECT_FALSE(m.IsValid());
    EXPECT_EQ(0.0f, m.invMass);
    EXPECT_EQ(Matrix4x4::zero, m.invI);
    // The tensor is kept in a 4x4 matrix, whose last diagonal element stays 1 even when the mass
    // is cleared.
    EXPECT_EQ(1.0f, m.I.m[3][3]);
}

struct SetterCase {
    const char* name;
    void (*set)(GVMass&);
    float mass, ix, iy, iz;
};

TEST(GVMass, ShapeSetters) {
    // For the box, 12 * (2^2 + 3^2) / 12 = 13 about x, and a density of 2 times the volume 6 gives
    // the same mass of 12. Adjust rescales to a new total, so 0.4 doubles to 0.8. The capsule's
    // first integer argument picks its long axis, the one with the smallest inertia: 2 is z and 0
    // is x.
    const SetterCase cases[] = {
        {"box total", [](GVMass& m) { m.SetBoxTotal(12, {1, 2, 3}); }, 12, 13, 10, 5},
        {"box density", [](GVMass& m) { m.SetBox(2, {1, 2, 3}); }, 12, 13, 10, 5},
        {"sphere total", [](GVMass& m) { m.SetSphereTotal(1, 1); }, 1, 0.4f, 0.4f, 0.4f},
        {"sphere adjusted", [](GVMass& m) { m.SetSphereTotal(1, 1), m.Adjust(2); }, 2, 0.8f, 0.8f, 0.8f},
        {"capsule", [](GVMass& m) { m.SetCapsule(1, 2, 1, 2); }, 10.471976f, 12.67109f, 12.67109f, 4.817109f},
        {"torus", [](GVMass& m) { m.SetTorus(1, 2, 0.5f, 0.1f); }, 0.049348f, 0.0064769f, 0.0064769f, 0.0127071f},
        {"capsule total", [](GVMass& m) { m.SetCapsuleTotal(5, 0, 1, 2); }, 5, 4.817109f * 5 / 10.471976f,
         12.67109f * 5 / 10.471976f, 12.67109f * 5 / 10.471976f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GVMass m;
        c.set(m);
        EXPECT_NEAR(c.mass, m.mass, 1e-5f);
        ExpectDiagonal(m.I, c.ix, c.iy, c.iz, 1e-4f);
        EXPECT_TRUE(m.IsValid());
        EXPECT_FLOAT_EQ(1.0f / m.mass, m.invMass);
        // The reciprocals hold because these shapes are aligned with the axes, which makes the
        // tensor diagonal.
        ExpectDiagonal(m.invI, 1 / m.I.m[0][0], 1 / m.I.m[1][1], 1 / m.I.m[2][2], 1e-3f);
    }
}

// Uses a much tighter tolerance than the shape table, where 1e-3 is over one percent of 1/13.
TEST(GVMass, BoxInverseDiagonal) {
    GVMass m;
    m.SetBoxTotal(12, {1, 2, 3});
    EXPECT_FLOAT_EQ(1.0f / 12.0f, m.invMass);
    ExpectDiagonal(m.invI, 1.0f / 13, 1.0f / 10, 1.0f / 5, 1e-7f);
}

TEST(GVMass, AddAveragesCentres) {
    GVMass a, b;
    b.SetSphereTotal(1, 1);
    b.cog = {2, 0, 0};
    // Adding to an empty record takes over the other's centre unchanged.
    a.Add(b);
    EXPECT_EQ(1.0f, a.mass);
    EXPECT_EQ(Vector3(2, 0, 0), a.cog);

    GVMass c, d;
    c.SetSphereTotal(1, 1);
    d.SetSphereTotal(1, 1);
    d.cog = {2, 0, 0};
    c.Add(d);
    EXPECT_EQ(2.0f, c.mass);
    EXPECT_EQ(Vector3(1, 0, 0), c.cog);
    // The tensors are simply summed, 0.4 + 0.4, with no term for the distance between the centres.
    // A caller must first express both about the same point.
    EXPECT_FLOAT_EQ(0.8f, c.I.m[1][1]);
}

// Moving a unit mass by 1 along x adds 1 about y and z and nothing about x.
TEST(GVMass, TranslateIsTheParallelAxisShift) {
    GVMass m;
    m.mass = 1;
    m.Translate({1, 0, 0});
    ExpectDiagonal(m.I, 0, 1, 1);
    EXPECT_EQ(Vector3(1, 0, 0), m.cog);
    EXPECT_EQ(m.I.m[0][1], m.I.m[1][0]);
}

TEST(GVMass, RotateIgnoresTranslation) {
    GVMass m;
    m.SetBoxTotal(12, {1, 2, 3});
    m.cog = {1, 0, 0};
    Matrix4x4 R = Matrix4x4::TRS({5, 6, 7}, Quaternion::Euler(0, 0, 90), Vector3::one);
    m.Rotate(R);
    EXPECT_NEAR(0.0f, m.cog.x, 1e-6f);
    EXPECT_NEAR(1.0f, m.cog.y, 1e-6f);
    EXPECT_NEAR(0.0f, m.cog.z, 1e-6f);
    // A quarter turn about z swaps the x and y moments, 13 and 10, and carries the centre from x
    // to y. The offset (5, 6, 7) must not show up in either.
    ExpectDiagonal(m.I, 10, 13, 5, 1e-4f);
    EXPECT_EQ(1.0f, m.I.m[3][3]);
    EXPECT_EQ(0.0f, m.I.m[0][3]);
}

// The inverse stays at 1 / 2 after the mass becomes 4, and Set copies both fields as they stand
// without working the inverse out again.
TEST(GVMass, DirectWritesKeepTheOldInverses) {
    GVMass m;
    m.SetSphereTotal(2, 1);
    m.mass = 4;
    EXPECT_FLOAT_EQ(0.5f, m.invMass);
    GVMass copy;
    copy.Set(m);
    EXPECT_EQ(4.0f, copy.mass);
    EXPECT_FLOAT_EQ(0.5f, copy.invMass);
}

}  // namespace
