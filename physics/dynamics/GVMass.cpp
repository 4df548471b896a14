#include "physics/dynamics/GVMass.h"

#include "physics/dynamics/Matrix4x4Extension.h"

namespace GV {

using engine::Matrix4x4;
using engine::Vector3;

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kFourThirdsPi = 4.1887903f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kOneTwelfth = 0.083333336f;
}  // namespace

void GVMass::SetZero() {
    mass = 0.0f;
    cog = Vector3{};
    I = Matrix4x4::zero;
    I.m[3][3] = 1.0f;
    // Zero inverses mean that forces and torques cause no acceleration.
    invI = Matrix4x4::zero;
    invMass = 0.0f;
}

bool GVMass::IsValid() const {
    return mass > 0.0f && I.m[0][0] > 0.0f && I.m[1][1] > 0.0f && I.m[2][2] > 0.0f && I.m[3][3] > 0.0f;
}

void GVMass::ComputeInverse() {
    // Needs a non-zero mass and an invertible I; neither is checked here.
    invI = I.inverse();
    invMass = 1.0f / mass;
}

void GVMass::Symmetrize() {
    I.m[1][0] = I.m[0][1];
    I.m[2][0] = I.m[0][2];
    I.m[2][1] = I.m[1][2];
}

void GVMass::Adjust(float newmass) {
    // Inertia is proportional to mass for a fixed shape, so going from 2 to 6 triples it. The old
    // mass must not be zero.
    float scale = newmass / mass;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) I.m[r][c] *= scale;
    mass = newmass;
    ComputeInverse();
}

void GVMass::SetBox(float density, const Vector3& size) { SetBoxTotal(density * size.x * size.y * size.z, size); }

void GVMass::SetBoxTotal(float total_mass, const Vector3& size) {
    SetZero();
    mass = total_mass;
    // size holds full side lengths: mass 12 and size (1, 2, 3) give k = 1 and a diagonal of 13,
    // 10, 5.
    float k = total_mass / 12.0f;
    I.m[0][0] = k * (size.y * size.y + size.z * size.z);
    I.m[1][1] = k * (size.x * size.x + size.z * size.z);
    I.m[2][2] = k * (size.x * size.x + size.y * size.y);
    I.m[3][3] = 1.0f;
    ComputeInverse();
}

void GVMass::SetSphere(float density, float radius) {
    SetSphereTotal(kFourThirdsPi * radius * radius * radius * density, radius);
}

void GVMass::SetSphereTotal(float total_mass, float radius) {
    SetZero();
    mass = total_mass;
    float i = 0.4f * total_mass * radius * radius;
    I.m[0][0] = I.m[1][1] = I.m[2][2] = i;
    I.m[3][3] = 1.0f;
    ComputeInverse();
}

void GVMass::SetCapsule(float density, int direction, float radius, float length) {
    SetZero();
    float r2 = radius * radius;
    // M1 is the cylinder, whose length excludes the caps; M2 is both caps, together one sphere.
    float M1 = kPi * r2 * length * density;
    float M2 = kFourThirdsPi * r2 * radius * density;
    mass = M1 + M2;
    // Across the long axis, the caps' terms in length account for their distance from the middle;
    // at length 0 only the sphere's 0.4 * r2 remains.
    float Ia = M1 * (0.25f * r2 + length * length * kOneTwelfth) +
               M2 * (0.4f * r2 + 0.375f * radius * length + 0.25f * length * length);
    I.m[0][0] = I.m[1][1] = I.m[2][2] = Ia;
    I.m[direction][direction] = (0.5f * M1 + 0.4f * M2) * r2;
    I.m[3][3] = 1.0f;
    ComputeInverse();
}

void GVMass::SetCapsuleTotal(float total_mass, int direction, float radius, float length) {
    // The density cancels out in Adjust, so 1 serves as well as another positive value.
    SetCapsule(1.0f, direction, radius, length);
    Adjust(total_mass);
}

void GVMass::SetTorus(float density, int direction, float r, float s) {
    SetTorusTotal(kTwoPi * r * r * kPi * s * s * density, direction, r, s);
}

void GVMass::SetTorusTotal(float total_mass, int direction, float r, float s) {
    SetZero();
    mass = total_mass;
    // r is the ring's radius and s the tube's: mass 8, r = 2 and s = 1 give 21 here and 38 about
    // the ring's axis.
    float i = total_mass / 8.0f * (4.0f * r * r + 5.0f * s * s);
    I.m[0][0] = I.m[1][1] = I.m[2][2] = i;
    I.m[direction][direction] = total_mass / 4.0f * (4.0f * r * r + 3.0f * s * s);
    I.m[3][3] = 1.0f;
    ComputeInverse();
}

void GVMass::Translate(const Vector3& trans) {
    Vector3 a = cog + trans;
    Matrix4x4 C = Matrix4x4Extension::SetCrossMatrixPlus(cog);
    Matrix4x4 A = Matrix4x4Extension::SetCrossMatrixPlus(a);
    Matrix4x4 T1 = Matrix4x4Extension::Multiply3x3(A, A);
    Matrix4x4 T2 = Matrix4x4Extension::Multiply3x3(C, C);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) I.m[r][c] += mass * (T2.m[r][c] - T1.m[r][c]);
    // The parallel axis theorem: the loop removes the old offset's share and adds the new one's.
    // Moving mass 2 from the origin by 3 along x adds 18 about y and z.
    Symmetrize();
    cog += trans;
    ComputeInverse();
}

void GVMass::Rotate(const Matrix4x4& R) {
    Matrix4x4 T = Matrix4x4Extension::Multiply3x3(I, R.transpose());
    I = Matrix4x4Extension::Multiply3x3(R, T);
    // Rounding can leave the two triangles slightly different, so the upper one is copied over the
    // lower before inverting.
    Symmetrize();
    cog = R.MultiplyVector(cog);
    ComputeInverse();
}

void GVMass::Add(const GVMass& other) {
    // Must precede the mass update, as it weights by the old mass: 1 at x = 0 and 3 at x = 4 give
    // x = 3.
    cog = (cog * mass + other.cog * other.mass) / (mass + other.mass);
    mass += other.mass;
    I = Matrix4x4Extension::Add4x3(I, other.I);
    I.m[3][3] = 1.0f;
    ComputeInverse();
}

void GVMass::Set(const GVMass& other) {
    mass = other.mass;
    cog = other.cog;
    I = other.I;
    invI = other.invI;
    invMass = other.invMass;
}

}  // namespace GV
