/*
 * Builds, multiplies, inverts and takes apart 4x4 matrices that act on column vectors, so in a * b
 * the transform b applies first. Most builders start from the identity default and overwrite the
 * entries they need. TRS packs scale, rotation and position together; rotation() and lossyScale()
 * read the first two back, the latter relying on the former. The inverse and the determinant share
 * one set of 2x2 minors held in double precision.
 */
#include "engine/math/Matrix4x4.h"

#include "engine/math/MathText.h"

namespace engine {

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    Matrix4x4 r = zero;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j] + m[i][3] * b.m[3][j];
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    Vector4 r;
    for (int i = 0; i < 4; ++i) r[i] = m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z + m[i][3] * v.w;
    return r;
}

bool Matrix4x4::operator==(const Matrix4x4& b) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != b.m[i][j]) return false;
    return true;
}

namespace {

// Products of 2x2 minors of the top two rows (s) and the bottom two rows (c): the Laplace expansion of the
// determinant and the adjugate both read them.
struct Minors {
    // Indices 0 to 5 stand for the column pairs 01, 02, 03, 12, 13 and 23, in both arrays.
    double s[6];
    double c[6];
    explicit Minors(const float (&a)[4][4]) {
        s[0] = double(a[0][0]) * a[1][1] - double(a[1][0]) * a[0][1];
        s[1] = double(a[0][0]) * a[1][2] - double(a[1][0]) * a[0][2];
        s[2] = double(a[0][0]) * a[1][3] - double(a[1][0]) * a[0][3];
        s[3] = double(a[0][1]) * a[1][2] - double(a[1][1]) * a[0][2];
        s[4] = double(a[0][1]) * a[1][3] - double(a[1][1]) * a[0][3];
        s[5] = double(a[0][2]) * a[1][3] - double(a[1][2]) * a[0][3];
        c[5] = double(a[2][2]) * a[3][3] - double(a[3][2]) * a[2][3];
        c[4] = double(a[2][1]) * a[3][3] - double(a[3][1]) * a[2][3];
        c[3] = double(a[2][1]) * a[3][2] - double(a[3][1]) * a[2][2];
        c[2] = double(a[2][0]) * a[3][3] - double(a[3][0]) * a[2][3];
        c[1] = double(a[2][0]) * a[3][2] - double(a[3][0]) * a[2][2];
        c[0] = double(a[2][0]) * a[3][1] - double(a[3][0]) * a[2][1];
    }
    // Pairs each top minor with the bottom minor of the two remaining columns, so s[i] meets c[5 -
    // i].
    double determinant() const { return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0]; }
};

}  // namespace

float Matrix4x4::determinant() const { return static_cast<float>(Minors(m).determinant()); }

Matrix4x4 Matrix4x4::inverse() const {
    Minors k(m);
    double det = k.determinant();
    // Tests the double, not the float from determinant(): a uniform scale of 1e-16 has determinant
    // 1e-48, which is zero as a float but still inverts here.
    if (det == 0.0 || !std::isfinite(det)) return zero;
    const double* s = k.s;
    const double* c = k.c;
    auto a = [this](int i, int j) { return static_cast<double>(m[i][j]); };
    // The adjugate: entry (i, j) is the signed cofactor of (j, i). Columns 0 and 1 leave out a top
    // row and so read the bottom minors c; columns 2 and 3 leave out a bottom row and read s.
    double b[4][4] = {
        {a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3], -a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3],
         a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3], -a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]},
        {-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1], a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1],
         -a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1], a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]},
        {a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0], -a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0],
         a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0], -a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]},
        {-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0], a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0],
         -a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0], a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]},
    };
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = static_cast<float>(b[i][j] / det);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    // An affine matrix gives h.w = 1 and the divide changes nothing; Perspective gives h.w = -p.z,
    // which shrinks distant points.
    Vector4 h = *this * Vector4(p.x, p.y, p.z, 1.0f);
    return Vector3(h.x, h.y, h.z) / h.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Quaternion Matrix4x4::rotation() const {
    // Both columns still carry scale, which LookRotation removes by normalising. Column 0 is not
    // read, so a mirrored x axis leaves the rotation as it was.
    Vector4 up = GetColumn(1);
    Vector4 forward = GetColumn(2);
    return Quaternion::LookRotation({forward.x, forward.y, forward.z}, {up.x, up.y, up.z});
}

Vector3 Matrix4x4::lossyScale() const {
    // Projecting each transformed axis onto its rotated unit axis keeps the sign. A scale of (2,
    // -3, 4) flips the up column, rotation() then flips right as well, and the result is (-2, 3,
    // 4): the same matrix with the mirror moved to x.
    Quaternion r = rotation();
    return {Vector3::Dot(MultiplyVector(Vector3::right), r * Vector3::right),
            Vector3::Dot(MultiplyVector(Vector3::up), r * Vector3::up),
            Vector3::Dot(MultiplyVector(Vector3::forward), r * Vector3::forward)};
}

bool Matrix4x4::ValidTRS() const {
    if (m[3][0] != 0.0f || m[3][1] != 0.0f || m[3][2] != 0.0f || m[3][3] != 1.0f) return false;
    Vector3 c[3] = {MultiplyVector(Vector3::right), MultiplyVector(Vector3::up), MultiplyVector(Vector3::forward)};
    float length[3];
    for (int i = 0; i < 3; ++i) {
        length[i] = c[i].magnitude();
        // The negated comparison makes NaN fail too. An infinite length must stop here, or the
        // tolerance below would be infinite and accept the axes.
        if (!(length[i] > 0.0f) || !std::isfinite(length[i])) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3;
        // Scaling by both lengths limits the cosine between the axes to 1e-4, whatever their
        // scale.
        if (Maths::Abs(Vector3::Dot(c[i], c[j])) > 1e-4f * length[i] * length[j]) return false;
    }
    return true;
}

std::string Matrix4x4::ToString() const {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        if (i) text += "\n";
        text += FormatTuple({m[i][0], m[i][1], m[i][2], m[i][3]});
    }
    return text;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r = Rotate(rotation);
    // Scaling columns equals multiplying by a scale matrix on the right, so a point is scaled,
    // then rotated, then moved.
    for (int i = 0; i < 3; ++i) {
        r.m[i][0] *= scale.x;
        r.m[i][1] *= scale.y;
        r.m[i][2] *= scale.z;
    }
    r.m[0][3] = position.x, r.m[1][3] = position.y, r.m[2][3] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r;
    r.m[0][3] = v.x, r.m[1][3] = v.y, r.m[2][3] = v.z;
    return r;
}

// Expects a unit q. A quarter turn about y, (0, 0.7071, 0, 0.7071), puts 2 * w * y = 1 in m[0][2],
// so forward maps to right.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r;
    r.m[0][0] = 1 - 2 * (y * y + z * z), r.m[0][1] = 2 * (x * y - w * z), r.m[0][2] = 2 * (x * z + w * y);
    r.m[1][0] = 2 * (x * y + w * z), r.m[1][1] = 1 - 2 * (x * x + z * z), r.m[1][2] = 2 * (y * z - w * x);
    r.m[2][0] = 2 * (x * z - w * y), r.m[2][1] = 2 * (y * z + w * x), r.m[2][2] = 1 - 2 * (x * x + y * y);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 r;
    r.m[0][0] = v.x, r.m[1][1] = v.y, r.m[2][2] = v.z;
    return r;
}

// With near 1 and far 3, m[2][2] = -2 and m[2][3] = -3: view z = -1 gives -1 / 1 = -1, and z = -3
// gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    float cot = 1.0f / std::tan(fov * Maths::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 r = zero;
    r.m[0][0] = cot / aspect;
    r.m[1][1] = cot;
    r.m[2][2] = (zFar + zNear) / depth;
    r.m[2][3] = 2.0f * zFar * zNear / depth;
    // Clip w becomes -z; starting from zero keeps m[3][3] from adding to it.
    r.m[3][2] = -1.0f;
    return r;
}

// Left 0 and right 4 give a scale of 0.5 and an offset of -1, so x = 4 lands on 1. The identity's
// row 3 keeps w at 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = -2.0f / (zFar - zNear);
    r.m[0][3] = -(right + left) / (right - left);
    r.m[1][3] = -(top + bottom) / (top - bottom);
    r.m[2][3] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// When from equals to, the rotation falls back to the identity and just the translation remains.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

}  // namespace engine
