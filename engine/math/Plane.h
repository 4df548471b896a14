#pragma once
#include <string>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

/// The plane of points p with Dot(normal, p) + distance = 0; normal is a unit vector.
struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    /// Through `point`, facing `normal` (normalised).
    Plane(Vector3 normal_, Vector3 point) : normal(normal_.normalized()), distance(-Vector3::Dot(normal, point)) {}
    Plane(Vector3 normal_, float distance_) : normal(normal_.normalized()), distance(distance_) {}
    /// Through three points; the normal is Cross(b - a, c - a), normalised.
    Plane(Vector3 a, Vector3 b, Vector3 c)
        : normal(Vector3::Cross(b - a, c - a).normalized()), distance(-Vector3::Dot(normal, a)) {}

    /// Signed: positive on the side the normal points to.
    constexpr float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    /// True on the side the normal points to.
    constexpr bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    constexpr bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
    constexpr Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
    /// True when the ray meets the plane ahead of its origin; enter is the signed distance along the ray (negative
    /// when the plane lies behind, 0 when the ray is parallel).
    bool Raycast(const Ray& ray, float& enter) const;
    constexpr void Flip() { normal = -normal, distance = -distance; }
    constexpr Plane flipped() const {
        Plane p = *this;
        p.Flip();
        return p;
    }
    std::string ToString() const;
};

}  // namespace engine
