#pragma once
// Internal to engine/physics: a collider's shape in engine terms (scale applied), its world frame and box, and
// the exact ray and sphere tests of the primitive shapes. Everything here works in a frame centred on the shape.
#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
}

namespace engine::detail {

struct CookedMesh;

enum class ShapeKind { None, Box, Sphere, Capsule, ConvexMesh, TriangleMesh };

/// A pose without scale.
struct Pose {
    Vector3 position;
    Quaternion rotation;
};

/// Bit-exact comparison: any write to a transform, however small, counts.
inline bool SameVector(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool SamePose(const Pose& a, const Pose& b) {
    return SameVector(a.position, b.position) && a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
           a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w;
}
inline Pose operator*(const Pose& a, const Pose& b) {
    return {a.position + a.rotation * b.position, a.rotation * b.rotation};
}
inline Pose Inverse(const Pose& p) {
    Quaternion inv = Quaternion::Inverse(p.rotation);
    return {inv * -p.position, inv};
}

struct ShapeGeometry {
    ShapeKind kind = ShapeKind::None;
    /// Origin of the shape's frame in the object's unscaled frame (the collider's centre, scaled).
    Vector3 center;
    Vector3 halfExtents;  ///< Box
    float radius = 0.0f;  ///< Sphere, Capsule
    /// Capsule: half the distance between the centres of the two caps.
    float halfHeight = 0.0f;
    /// Capsule: 0 x, 1 y, 2 z.
    int axis = 1;
    /// Meshes: the object's scale, applied to the mesh's vertices.
    Vector3 scale{1, 1, 1};
    /// Meshes; null when the collider has no usable mesh.
    std::shared_ptr<const CookedMesh> mesh;
    /// The shape keeps its frame upright whatever the object's rotation (the character controller).
    bool upright = false;
};

/// The shape of `collider` with the object's current scale.
ShapeGeometry DescribeShape(const Collider& collider);
/// True when the two describe the same shape.
bool SameShape(const ShapeGeometry& a, const ShapeGeometry& b);
/// Volume of the shape (for mass distribution); the box volume of a mesh that encloses none.
float ShapeVolume(const ShapeGeometry& g);
/// World pose of the shape's frame for an object at `object`.
Pose ShapeFrame(const ShapeGeometry& g, const Pose& object);
/// World box of the shape at `frame`.
Bounds ShapeBounds(const ShapeGeometry& g, const Pose& frame);

/// A hit in a shape's frame.
struct LocalHit {
    float distance = 0.0f;
    Vector3 normal;
};

/// Ray tests in the shape's frame; `direction` is a unit vector. A ray starting inside does not hit.
bool RayBox(Vector3 origin, Vector3 direction, Vector3 halfExtents, float maxDistance, LocalHit& hit);
bool RaySphere(Vector3 origin, Vector3 direction, float radius, float maxDistance, LocalHit& hit);
bool RayCapsule(Vector3 origin, Vector3 direction, float radius, float halfHeight, int axis, float maxDistance,
                LocalHit& hit);

/// Whether a sphere at `center` (shape frame) touches the shape.
bool SphereTouchesBox(Vector3 center, float radius, Vector3 halfExtents);
bool SphereTouchesSphere(Vector3 center, float radius, float shapeRadius);
bool SphereTouchesCapsule(Vector3 center, float radius, float capsuleRadius, float halfHeight, int axis);
/// Closest point of a triangle to `p`.
Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);

}  // namespace engine::detail
