/*
 * Defines a four-float value type whose arithmetic treats w like the other components, with no
 * perspective divide anywhere. The compound operators and in-place methods compute a new value
 * through their two-operand or static counterparts and assign it back, so a change to one of those
 * changes both forms. Shorter vectors convert to and from it only explicitly.
 */
#pragma once
#include <stdexcept>
#include <string>

#include "engine/math/Maths.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A 4D vector (homogeneous points, matrix rows and columns). Equality is approximate: the squared distance is
/// below 1e-10.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // w defaults to 0, which in homogeneous coordinates marks a direction; a point that
    // translation should move needs w = 1 passed in.
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    /// w = 0.
    explicit constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    /// z = w = 0.
    explicit constexpr Vector4(Vector2 v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
    explicit constexpr operator Vector3() const { return {x, y, z}; }
    explicit constexpr operator Vector2() const { return {x, y}; }

    static const Vector4 zero;
    static const Vector4 one;

    /// 0..3 -> x, y, z, w; any other index throws std::out_of_range.
    float& operator[](int i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            default: throw std::out_of_range("Invalid Vector4 index");
        }
    }
    // Reuses the switch above; the cast is harmless because the element is only read and returned
    // by value.
    float operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

    constexpr Vector4 operator+(Vector4 b) const { return {x + b.x, y + b.y, z + b.z, w + b.w}; }
    constexpr Vector4 operator-(Vector4 b) const { return {x - b.x, y - b.y, z - b.z, w - b.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float d) const { return {x * d, y * d, z * d, w * d}; }
    // No check for zero: a zero divisor yields infinities or NaN.
    constexpr Vector4 operator/(float d) const { return {x / d, y / d, z / d, w / d}; }
    constexpr Vector4& operator+=(Vector4 b) { return *this = *this + b; }
    constexpr Vector4& operator-=(Vector4 b) { return *this = *this - b; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    // The tolerance makes equality non-transitive, so it does not suit hashing or ordered keys. A
    // NaN component makes the comparison false, even against itself.
    constexpr bool operator==(Vector4 b) const { return (*this - b).sqrMagnitude() < 1e-10f; }
    constexpr bool operator!=(Vector4 b) const { return !(*this == b); }

    // Summed in float, so a component beyond about 1.8e19 gives infinity, and magnitude and
    // Distance follow it; Normalize sums in double instead.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Unit vector in this direction; zero when the length is 1e-5 or less.
    Vector4 normalized() const { return Normalize(*this); }
    // The argument count selects the static overload, so this does not recurse.
    void Normalize() { *this = Normalize(*this); }
    void Scale(Vector4 s) { *this = Scale(*this, s); }
    void Set(float x_, float y_, float z_, float w_) { x = x_, y = y_, z = z_, w = w_; }
    std::string ToString() const;

    static Vector4 Normalize(Vector4 v) {
        // In double so that very long vectors do not overflow to an infinite length.
        double m = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z + double(v.w) * v.w);
        // Written as a negated test so that a NaN length also yields zero.
        if (!(static_cast<float>(m) > 1e-5f)) return Vector4{};
        return {float(v.x / m), float(v.y / m), float(v.z / m), float(v.w / m)};
    }
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Maths::Clamp01(t)); }
    // t outside [0, 1] extrapolates: from 0 to 10 with t = 1.5 gives 15. Lerp clamps t first and
    // stops at b.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Maths::Min(a.x, b.x), Maths::Min(a.y, b.y), Maths::Min(a.z, b.z), Maths::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Maths::Max(a.x, b.x), Maths::Max(a.y, b.y), Maths::Max(a.z, b.z), Maths::Max(a.w, b.w)};
    }
    // Moves at most maxDistanceDelta in a straight line and never past target; a negative step
    // moves away from it.
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
    /// a projected onto the line of b; zero when b is zero.
    static Vector4 Project(Vector4 a, Vector4 b);
};

// Defined after the struct because a constexpr member of its own type needs the type to be
// complete.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator*(float d, Vector4 v) { return v * d; }

}  // namespace engine
