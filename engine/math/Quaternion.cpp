/*
 * Converts rotations between quaternions, Euler angles, angle and axis, and direction vectors, and
 * interpolates between them. Inputs that define no direction fall back to the identity.
 * LookRotation builds an orthonormal basis for FromBasis and hands the case of an unusable up to
 * FromToRotation. RotateTowards measures with Angle and steps with SlerpUnclamped. Results that
 * are not of unit length by construction pass through Normalize.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/MathText.h"

namespace engine {
namespace {

Quaternion AxisHalfTurn(Vector3 unitAxis, double radians) {
    double s = std::sin(radians * 0.5);
    return {static_cast<float>(unitAxis.x * s), static_cast<float>(unitAxis.y * s),
            static_cast<float>(unitAxis.z * s), static_cast<float>(std::cos(radians * 0.5))};
}

// The rotation whose matrix has the orthonormal columns right, up, forward.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    double m00 = r.x, m01 = u.x, m02 = f.x;
    double m10 = r.y, m11 = u.y, m12 = f.y;
    double m20 = r.z, m21 = u.z, m22 = f.z;
    // In each branch s is four times the chosen component, so 0.25 * s restores it and the others
    // divide by s. A half turn about y has trace -1 and m11 = 1, giving s = 4, qy = 1 and qw = 0.
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // Divide by the largest of the four candidates for accuracy.
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s, qx = (m21 - m12) / s, qy = (m02 - m20) / s, qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s, qx = 0.25 * s, qy = (m01 + m10) / s, qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s, qx = (m01 + m10) / s, qy = 0.25 * s, qz = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s, qx = (m02 + m20) / s, qy = (m12 + m21) / s, qz = 0.25 * s;
    }
    return Quaternion::Normalize(
        {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)});
}

float WrapDegrees(double degrees) {
    float a = static_cast<float>(std::fmod(degrees, 360.0));
    // fmod keeps the sign, so -90 becomes 270. A tiny negative plus 360 rounds to 360 in float,
    // which the last line maps to 0 to keep the range half-open.
    if (a < 0.0f) a += 360.0f;
    return a >= 360.0f ? 0.0f : a;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    Quaternion qx = AxisHalfTurn(Vector3::right, x * static_cast<double>(Maths::Deg2Rad));
    Quaternion qy = AxisHalfTurn(Vector3::up, y * static_cast<double>(Maths::Deg2Rad));
    Quaternion qz = AxisHalfTurn(Vector3::forward, z * static_cast<double>(Maths::Deg2Rad));
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
    double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double r01 = 2.0 * (qx * qy - qw * qz);
    double r02 = 2.0 * (qx * qz + qw * qy);
    double r10 = 2.0 * (qx * qy + qw * qz);
    double r12 = 2.0 * (qy * qz - qw * qx);
    double r20 = 2.0 * (qx * qz - qw * qy);
    double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    // The root is not negative, so x stays within -90 to 90 before wrapping: Euler(100, 0, 0)
    // reads back as about (80, 180, 180), the same rotation. At the pole, Euler(90, 30, 10) reads
    // back as about (90, 20, 0).
    double cosX = std::sqrt(r02 * r02 + r22 * r22);
    double ex = std::atan2(-r12, cosX);
    // Straight up or down only y - z (or y + z) is defined: put the whole turn in y.
    double ey = cosX > 1e-6 ? std::atan2(r02, r22) : std::atan2(r12 < 0.0 ? r01 : -r01, r00);
    // z from Rz = Rx^T * Ry^T * R, well conditioned even where y is not (near the poles).
    double sx = std::sin(ex), cx = std::cos(ex), sy = std::sin(ey), cy = std::cos(ey);
    // Depends on the ex and ey chosen above, so it has to come last.
    double ez = std::atan2(cx * r10 + sx * (sy * r00 + cy * r20), cy * r00 - sy * r20);
    constexpr double toDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(ex * toDegrees), WrapDegrees(ey * toDegrees), WrapDegrees(ez * toDegrees)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = normalized();
    // Rounding can push w slightly past 1, which would make the root below NaN.
    double cw = Maths::Clamp(q.w, -1.0f, 1.0f);
    double s = std::sqrt(1.0 - cw * cw);
    if (s < 1e-6) {
        angle = 0.0f;
        axis = Vector3::right;
        return;
    }
    // A negative w means more than half a turn: w = -0.5 yields 240 degrees.
    angle = static_cast<float>(2.0 * std::acos(cw) * (180.0 / 3.14159265358979323846));
    axis = Vector3::Normalize({static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)});
}

std::string Quaternion::ToString() const { return FormatTuple({x, y, z, w}); }

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n == Vector3::zero) return identity;
    return AxisHalfTurn(n, degrees * static_cast<double>(Maths::Deg2Rad));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f == Vector3::zero) return identity;
    Vector3 r = Vector3::Cross(up.normalized(), f).normalized();
    if (r == Vector3::zero) return FromToRotation(Vector3::forward, f);
    // Up is rebuilt from f and r, so the given one need not be orthogonal: forward (0, 0, 1) with
    // up (0, 1, 1) gives right (1, 0, 0) and up (0, 1, 0).
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized();
    Vector3 b = to.normalized();
    if (a == Vector3::zero || b == Vector3::zero) return identity;
    float d = Vector3::Dot(a, b);
    // For nearly opposite directions the cross product and 1 + d both vanish, so the axis is
    // picked explicitly; w = 0 makes it a half turn.
    if (d < -1.0f + 1e-6f) {
        Vector3 axis = Vector3::ProjectOnPlane(Vector3::up, a).normalized();
        if (axis == Vector3::zero) axis = Vector3::ProjectOnPlane(Vector3::right, a).normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-way construction: (a x b, 1 + a.b) is twice the half-angle rotation, up to length.
    Vector3 c = Vector3::Cross(a, b);
    // Right to up gives (0, 0, 1, 1) before normalising, which is 90 degrees about z.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    double d = Dot(a, b);
    double sign = 1.0;
    // q and -q are the same rotation, so a negative dot means -b is nearer; the sign is applied
    // later to b's weight.
    if (d < 0.0) d = -d, sign = -1.0;
    double wa, wb;
    if (d > 0.9995) {
        // Nearly equal: the arc is a line; avoid dividing by a vanishing sine.
        wa = 1.0 - t, wb = t;
    } else {
        double theta = std::acos(d);
        double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    wb *= sign;
    return Normalize({static_cast<float>(a.x * wa + b.x * wb), static_cast<float>(a.y * wa + b.y * wb),
                      static_cast<float>(a.z * wa + b.z * wb), static_cast<float>(a.w * wa + b.w * wb)});
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    float wb = Dot(a, b) < 0.0f ? -t : t;
    float wa = 1.0f - t;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = Maths::Min(Maths::Abs(Dot(a, b)), 1.0f);
    // The cutoff reports angles below about 0.16 degrees as 0.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Maths::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero and lands exactly on the target. Otherwise the cap at 1 stops
    // overshoot: 90 degrees apart with a step of 30 gives t = 1/3, while a negative step turns
    // away.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Maths::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    // The negated test also sends a NaN length to the identity.
    if (!(m > 0.0f)) return identity;
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

}  // namespace engine
