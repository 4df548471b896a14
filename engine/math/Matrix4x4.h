#pragma once
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

/// A 4x4 matrix acting on column vectors, indexed m[row][column]. A transform matrix holds the scaled right, up
/// and forward axes in columns 0..2 and the position in column 3. Default-constructed it is the identity.
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    Matrix4x4 operator*(const Matrix4x4& b) const;
    Vector4 operator*(Vector4 v) const;
    /// Exact comparison of every entry.
    bool operator==(const Matrix4x4& b) const;
    bool operator!=(const Matrix4x4& b) const { return !(*this == b); }

    /// General inverse; the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    /// Full product with (p, 1) followed by the divide by w (for projections).
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Affine product with (p, 1); row 3 is ignored.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Product with (v, 0): the 3x3 block only.
    Vector3 MultiplyVector(Vector3 v) const;
    Vector4 GetColumn(int i) const { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }
    Vector4 GetRow(int i) const { return {m[i][0], m[i][1], m[i][2], m[i][3]}; }
    void SetColumn(int i, Vector4 v) { m[0][i] = v.x, m[1][i] = v.y, m[2][i] = v.z, m[3][i] = v.w; }
    void SetRow(int i, Vector4 v) { m[i][0] = v.x, m[i][1] = v.y, m[i][2] = v.z, m[i][3] = v.w; }
    Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }
    /// The rotation of a TRS matrix: the one whose forward and up follow columns 2 and 1.
    Quaternion rotation() const;
    /// The scale of a TRS matrix along the axes of rotation(); a mirrored matrix gives a negative x.
    Vector3 lossyScale() const;
    bool isIdentity() const { return *this == identity; }
    /// True when this is a translation, rotation and (possibly non-uniform, nonzero) scale: row 3 is (0, 0, 0, 1)
    /// and columns 0..2 are nonzero and mutually orthogonal.
    bool ValidTRS() const;
    void SetTRS(Vector3 position, Quaternion rotation, Vector3 scale) { *this = TRS(position, rotation, scale); }
    std::string ToString() const;

    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 v);
    /// Projection in the OpenGL convention: view space looks down -z, clip z runs from -1 (near) to 1 (far).
    /// fov is the vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    /// Orthographic projection in the same convention.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    /// The object-to-world matrix of an object at `from` whose forward points at `to`.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
    static Matrix4x4 Inverse(const Matrix4x4& matrix) { return matrix.inverse(); }
    static Matrix4x4 Transpose(const Matrix4x4& matrix) { return matrix.transpose(); }
    static float Determinant(const Matrix4x4& matrix) { return matrix.determinant(); }
};

inline constexpr Matrix4x4 Matrix4x4::identity{};
inline constexpr Matrix4x4 Matrix4x4::zero{{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};

}  // namespace engine
