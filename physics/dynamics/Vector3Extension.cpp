/*
 * Stateless vector helpers: a tangent frame for a normal, the rate of an orientation, NaN and
 * scale tests, and a debug cross.
 */
#include "physics/dynamics/Vector3Extension.h"

#include <cmath>

#include "physics/dynamics/DebugLines.h"

namespace GV {

using engine::Quaternion;
using engine::Vector3;

void Vector3Extension::PlaneSpace(const Vector3& n, Vector3& p, Vector3& q) {
    // Cleared before n is read, so n must not refer to p or q.
    p = Vector3{};
    q = Vector3{};
    // 0.707107 rather than the exact root of one half: normals just above 0.70710677 in z take the second branch.
    if (std::fabs(n.z) > 0.707107f) {
        // At least about one half here, as in the other branch, so the root is never near zero.
        // For n = (0, 0, 1) this gives p = (0, -1, 0) and q = (1, 0, 0).
        float a = n.y * n.y + n.z * n.z;
        float k = 1.0f / std::sqrt(a);
        p = {0.0f, -n.z * k, n.y * k};
        q = {a * k, -n.x * p.z, n.x * p.y};
    } else {
        float a = n.x * n.x + n.y * n.y;
        float k = 1.0f / std::sqrt(a);
        p = {-n.y * k, n.x * k, 0.0f};
        q = {-n.z * p.y, n.z * p.x, a * k};
    }
}

// For the identity q and w = (0, 2, 0) the result is (0, 1, 0, 0). Adding a multiple of it to q
// changes q's length, so the caller must normalise afterwards.
Quaternion Vector3Extension::DQfromW(const Vector3& w, const Quaternion& q) {
    return {0.5f * (w.x * q.w + w.y * q.z - w.z * q.y), 0.5f * (w.z * q.x + w.y * q.w - w.x * q.z),
            0.5f * (w.z * q.w + w.x * q.y - w.y * q.x), 0.5f * (-w.x * q.x - w.y * q.y - w.z * q.z)};
}

bool Vector3Extension::IsValid(const Vector3& v) { return !std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z); }

// With epsilon 0.01, 1.005 passes as unscaled and 1.02 does not; a mirrored -1 counts as scaled.
bool Vector3Extension::HasScale(const Vector3& v, float epsilon) {
    float lo = 1.0f - epsilon;
    float hi = 1.0f + epsilon;
    return v.x < lo || v.x > hi || v.y < lo || v.y > hi || v.z < lo || v.z > hi;
}

void Vector3Extension::Draw(const Vector3& point, float size, const engine::Color& color) {
    DebugLines::Line(point - Vector3{size, 0, 0}, point + Vector3{size, 0, 0}, color);
    DebugLines::Line(point - Vector3{0, size, 0}, point + Vector3{0, size, 0}, color);
    DebugLines::Line(point - Vector3{0, 0, size}, point + Vector3{0, 0, size}, color);
}

}  // namespace GV
