#pragma once
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsLink.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// What a ray cast met.
struct RaycastHit {
    /// World point where the ray meets the surface.
    Vector3 point;
    /// Unit world normal of the surface there, on the side the ray came from.
    Vector3 normal;
    /// From the ray's origin to `point`.
    float distance = 0.0f;
    /// The index of the triangle hit (triangles()[3 i] ...) on a non-convex mesh collider, else -1.
    int triangleIndex = -1;
    /// The mesh texture coordinate at the point, interpolated over the triangle; zero unless `triangleIndex` is
    /// set and the mesh has texture coordinates.
    Vector2 textureCoord;
    /// Weights of the triangle's three corners at the point; zero unless `triangleIndex` is set.
    Vector3 barycentricCoordinate;

    /// The collider hit; null once it is destroyed.
    Collider* collider() const;
    /// The body the collider belongs to, or null.
    Rigidbody* rigidbody() const;
    /// The body's transform, or the collider's when it has no body.
    Transform* transform() const;

private:
    friend class detail::PhysicsWorld;
    Handle<Collider> collider_;
};

}  // namespace engine
