#pragma once
#include <string>

#include "engine/math/Vector3.h"

namespace engine {

/// A rotation as a unit quaternion (x, y, z, w), w the scalar part, composed with the Hamilton product:
/// (a * b) * v rotates v by b first, then by a. Default-constructed it is the identity. Equality is approximate:
/// Dot(a, b) > 1 - 1e-6 (so q and -q, the same rotation, compare unequal, as on the platform).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static const Quaternion identity;

    constexpr Quaternion operator*(Quaternion b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    constexpr Quaternion& operator*=(Quaternion b) { return *this = *this * b; }
    /// Rotates v (this must be a unit quaternion).
    constexpr Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    constexpr bool operator==(Quaternion b) const { return Dot(*this, b) > 1.0f - 1e-6f; }
    constexpr bool operator!=(Quaternion b) const { return !(*this == b); }

    /// Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles()) is this rotation. At the poles
    /// (x = 90 or 270) the z angle is 0 and y carries the whole turn about the vertical.
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 degrees) { *this = Euler(degrees); }
    /// The rotation as an angle in degrees in [0, 360] about a unit axis; no rotation gives angle 0 about right.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    void SetFromToRotation(Vector3 from, Vector3 to) { *this = FromToRotation(from, to); }
    void SetLookRotation(Vector3 forward, Vector3 up = Vector3::up) { *this = LookRotation(forward, up); }
    std::string ToString() const;

    static constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Rotation by z degrees about z, then x about x, then y about y: Euler(x, y, z) = qy * qx * qz.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// Rotation by `degrees` about `axis` (any length); a zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    /// The rotation whose forward is `forward` and whose up lies in the plane of `forward` and `up`. A zero
    /// forward gives the identity. When `up` is zero or parallel to `forward` no plane is defined: the result is
    /// then FromToRotation(Vector3::forward, forward), the shortest turn of the forward axis.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up);
    /// The shortest rotation taking the direction of `from` to that of `to`; the identity when either is zero.
    /// Opposite directions turn 180 degrees about the axis orthogonal to `from` nearest to up (right when `from`
    /// is vertical), so a turn from forward to back is a yaw.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// Spherical interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Maths::Clamp01(t)); }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Maths::Clamp01(t)); }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    /// The conjugate: the inverse rotation of a unit quaternion.
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    /// The angle in degrees between two rotations, in [0, 180].
    static float Angle(Quaternion a, Quaternion b);
    /// Turns `from` toward `to` by at most maxDegreesDelta degrees.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    /// q scaled to unit length; the identity when q is zero.
    static Quaternion Normalize(Quaternion q);
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
