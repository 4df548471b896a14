/*
 * Reduces each supported collider to one plain ShapeGeometry and answers questions about it.
 * DescribeShape works the object's scale into the sizes, or keeps it beside the mesh for mesh
 * shapes. ShapeFrame then turns the object's pose into the shape's frame, and ShapeBounds expects
 * that frame, not the object's pose. The ray and touch tests work in the shape's own space,
 * centred on the origin. Ray tests report no hit when the ray starts inside, and write the hit
 * only on success.
 */
#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CookedMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine::detail {
namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float MaxOf(float a, float b, float c) { return std::max(a, std::max(b, c)); }

Vector3 Unit(int axis) { return axis == 0 ? Vector3::right : axis == 1 ? Vector3::up : Vector3::forward; }

void DescribeCapsule(ShapeGeometry& g, float radius, float height, int axis, Vector3 scale) {
    Vector3 s = Abs(scale);
    // The radius follows the larger scale across the axis, so the cross-section stays round.
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    g.kind = ShapeKind::Capsule;
    g.axis = axis;
    g.radius = std::fabs(radius) * across;
    // The length never drops below the two caps, so halfHeight cannot go negative. Radius 0.5 and
    // height 2 along y with scale (2, 1, 1) give radius 1, length 2 and halfHeight 0: a sphere.
    float length = std::max(std::fabs(height) * s[axis], 2.0f * g.radius);
    g.halfHeight = length * 0.5f - g.radius;
}

/// The rotated box's half extents along the world axes.
Vector3 RotatedExtents(const Quaternion& q, Vector3 half) {
    // Each half edge is rotated on its own and their absolute parts are summed. A box with half
    // extents of 1 turned 45 degrees about z reaches about 1.414 along x and y.
    Vector3 x = q * Vector3(half.x, 0, 0), y = q * Vector3(0, half.y, 0), z = q * Vector3(0, 0, half.z);
    return Abs(x) + Abs(y) + Abs(z);
}

}  // namespace

ShapeGeometry DescribeShape(const Collider& collider) {
    ShapeGeometry g;
    Vector3 scale = collider.transform()->lossyScale();
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        g.kind = ShapeKind::Box;
        // The centre keeps the sign of the scale, so mirroring moves it to the other side, while
        // the extents are made positive.
        g.center = Vector3::Scale(box->center(), scale);
        g.halfExtents = Abs(Vector3::Scale(box->size(), scale)) * 0.5f;
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        Vector3 s = Abs(scale);
        g.kind = ShapeKind::Sphere;
        g.center = Vector3::Scale(sphere->center(), scale);
        // A sphere cannot stretch, so it grows by the largest axis scale.
        g.radius = std::fabs(sphere->radius()) * MaxOf(s.x, s.y, s.z);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        DescribeCapsule(g, capsule->radius(), capsule->height(), capsule->direction(), scale);
        g.center = Vector3::Scale(capsule->center(), scale);
    } else if (auto* controller = dynamic_cast<const CharacterController*>(&collider)) {
        DescribeCapsule(g, controller->radius(), controller->height(), 1, scale);
        g.center = Vector3::Scale(controller->center(), scale);
        // Makes ShapeFrame ignore the object's rotation, so the capsule stays along world y.
        g.upright = true;
    } else if (auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider)) {
        g.scale = scale;
        g.mesh = meshCollider->cooked_;
        // The mesh kinds are set only when a cooked mesh exists. ShapeVolume and ShapeBounds rely
        // on this, as they dereference the mesh unchecked for those kinds.
        if (g.mesh) g.kind = g.mesh->convex ? ShapeKind::ConvexMesh : ShapeKind::TriangleMesh;
    }
    return g;
}

// The mesh is compared by identity, not content, so a mesh cooked again counts as a different
// shape.
bool SameShape(const ShapeGeometry& a, const ShapeGeometry& b) {
    return a.kind == b.kind && SameVector(a.center, b.center) && SameVector(a.halfExtents, b.halfExtents) &&
           a.radius == b.radius && a.halfHeight == b.halfHeight && a.axis == b.axis && SameVector(a.scale, b.scale) &&
           a.mesh == b.mesh && a.upright == b.upright;
}

float ShapeVolume(const ShapeGeometry& g) {
    constexpr float pi = Maths::PI;
    switch (g.kind) {
        case ShapeKind::Box: return 8.0f * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
        case ShapeKind::Sphere: return 4.0f / 3.0f * pi * g.radius * g.radius * g.radius;
        case ShapeKind::Capsule:
            // The cylinder between the cap centres plus two half spheres: radius 1 and halfHeight
            // 1 give 2π + 4/3π, about 10.47.
            return pi * g.radius * g.radius * (2.0f * g.halfHeight) + 4.0f / 3.0f * pi * g.radius * g.radius * g.radius;
        case ShapeKind::ConvexMesh:
        case ShapeKind::TriangleMesh: {
            Vector3 s = Abs(g.scale);
            // Volume scales by the product of the axis factors, taken positive so that a mirrored
            // mesh keeps a positive volume.
            return g.mesh->volume * s.x * s.y * s.z;
        }
        case ShapeKind::None: break;
    }
    return 0.0f;
}

// The centre was already scaled by DescribeShape, so it is only rotated and moved here. An upright
// shape still has its centre turned with the object.
Pose ShapeFrame(const ShapeGeometry& g, const Pose& object) {
    return {object.position + object.rotation * g.center, g.upright ? Quaternion::identity : object.rotation};
}

Bounds ShapeBounds(const ShapeGeometry& g, const Pose& frame) {
    switch (g.kind) {
        case ShapeKind::Box: return Bounds(frame.position, RotatedExtents(frame.rotation, g.halfExtents) * 2.0f);
        case ShapeKind::Sphere: return Bounds(frame.position, Vector3::one * (2.0f * g.radius));
        case ShapeKind::Capsule: {
            // The half segment is turned to world axes and the radius added all round: an upright
            // capsule with halfHeight 1 and radius 0.5 gets (0.5, 1.5, 0.5).
            Vector3 half = Abs(frame.rotation * (Unit(g.axis) * g.halfHeight)) + Vector3::one * g.radius;
            return Bounds(frame.position, half * 2.0f);
        }
        case ShapeKind::ConvexMesh:
        case ShapeKind::TriangleMesh: {
            Vector3 lo = Vector3::Scale(g.mesh->bounds.min(), g.scale), hi = Vector3::Scale(g.mesh->bounds.max(), g.scale);
            // A negative scale swaps the two ends, which Abs corrects. Ends -1 and 3 at scale -2
            // become 2 and -6, giving centre -2 and half extent 4.
            Vector3 center = (lo + hi) * 0.5f, half = Abs(hi - lo) * 0.5f;
            return Bounds(frame.position + frame.rotation * center, RotatedExtents(frame.rotation, half) * 2.0f);
        }
        case ShapeKind::None: break;
    }
    return Bounds(frame.position, Vector3::zero);
}

// Clips the ray against the three pairs of faces: it enters the box at the latest entry and leaves
// at the earliest exit, and misses if the entry comes after the exit. From (-5, 0, 0) along +x
// with half extents of 1, entry is at 4 and the normal is (-1, 0, 0).
bool RayBox(Vector3 origin, Vector3 direction, Vector3 half, float maxDistance, LocalHit& hit) {
    if (std::fabs(origin.x) <= half.x && std::fabs(origin.y) <= half.y && std::fabs(origin.z) <= half.z) return false;
    float tNear = -Maths::Infinity, tFar = Maths::Infinity;
    int nearAxis = 0;
    for (int i = 0; i < 3; ++i) {
        float o = origin[i], d = direction[i], h = half[i];
        // A ray parallel to these faces never crosses them, so it either misses outright or this
        // axis sets no limit. This also avoids dividing by zero.
        if (std::fabs(d) < 1e-12f) {
            if (std::fabs(o) > h) return false;
            continue;
        }
        float t1 = (-h - o) / d, t2 = (h - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (tNear < 0.0f || tNear > maxDistance) return false;
    hit.distance = tNear;
    hit.normal = Vector3::zero;
    hit.normal[nearAxis] = direction[nearAxis] > 0 ? -1.0f : 1.0f;
    return true;
}

// Solves the quadratic with a leading coefficient of 1, so direction must have unit length. From
// (0, 0, -5) along +z with radius 1, b is -5, c is 24 and the root is 1, so the hit is at 4.
bool RaySphere(Vector3 origin, Vector3 direction, float radius, float maxDistance, LocalHit& hit) {
    float b = Vector3::Dot(origin, direction);
    float c = Vector3::Dot(origin, origin) - radius * radius;
    // A c of zero or less means the origin is inside or on the sphere; a positive b means the ray
    // is heading away.
    if (c <= 0.0f || b > 0.0f) return false;
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxDistance) return false;
    hit.distance = t;
    hit.normal = (origin + direction * t).normalized();
    return true;
}

// Tests the side as an endless cylinder, keeping a hit only between the cap centres, then tries a
// sphere at each end and takes the nearest. With radius 0.5, halfHeight 1 and axis y, a ray from
// (-3, 0, 0) along +x has b = -3 and c = 8.75, so it hits the side at 2.5.
bool RayCapsule(Vector3 origin, Vector3 direction, float radius, float halfHeight, int axis, float maxDistance,
                LocalHit& hit) {
    Vector3 u = Unit(axis);
    float along = Vector3::Dot(origin, u);
    Vector3 nearest = u * Maths::Clamp(along, -halfHeight, halfHeight);
    if ((origin - nearest).sqrMagnitude() <= radius * radius) return false;
    bool found = false;
    LocalHit best;
    // Starting from maxDistance lets one value serve as the range limit and as the nearest hit so
    // far.
    best.distance = maxDistance;
    Vector3 oPerp = origin - u * along, dPerp = direction - u * Vector3::Dot(direction, u);
    float a = dPerp.sqrMagnitude();
    // A ray along the axis cannot enter through the side, so only the caps are tried.
    if (a > 1e-12f) {
        float b = Vector3::Dot(oPerp, dPerp), c = oPerp.sqrMagnitude() - radius * radius;
        float disc = b * b - a * c;
        if (disc >= 0.0f) {
            float t = (-b - std::sqrt(disc)) / a;
            float y = along + t * Vector3::Dot(direction, u);
            if (t >= 0.0f && t <= best.distance && std::fabs(y) <= halfHeight) {
                best.distance = t;
                best.normal = (oPerp + dPerp * t).normalized();
                found = true;
            }
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        LocalHit cap;
        Vector3 c = u * (side * halfHeight);
        if (RaySphere(origin - c, direction, radius, best.distance, cap) && (!found || cap.distance < best.distance)) {
            best = cap;
            found = true;
        }
    }
    if (found) hit = best;
    return found;
}

bool SphereTouchesBox(Vector3 center, float radius, Vector3 half) {
    // Clamping the centre to the box gives its nearest point. A centre inside the box is its own
    // nearest point, and exact contact counts as touching.
    Vector3 closest = Vector3::Max(-half, Vector3::Min(half, center));
    return (closest - center).sqrMagnitude() <= radius * radius;
}

bool SphereTouchesSphere(Vector3 center, float radius, float shapeRadius) {
    float r = radius + shapeRadius;
    return center.sqrMagnitude() <= r * r;
}

bool SphereTouchesCapsule(Vector3 center, float radius, float capsuleRadius, float halfHeight, int axis) {
    Vector3 u = Unit(axis);
    // The nearest point on the capsule's segment reduces the test to two spheres.
    Vector3 nearest = u * Maths::Clamp(Vector3::Dot(center, u), -halfHeight, halfHeight);
    float r = radius + capsuleRadius;
    return (center - nearest).sqrMagnitude() <= r * r;
}

// Finds which corner, edge or face region p projects to, using dot products along ab and ac. The
// order matters, as the later tests rely on the earlier regions being ruled out.
Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // Beside edge ab, the fraction runs from 0 at a to 1 at b: d1 = 0.25 and d3 = -0.75 give 0.25.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Here p lies over the face, and va, vb and vc divided by their sum are the corner weights.
    // For corners (0,0,0), (1,0,0), (0,1,0) and p = (0.25, 0.25, 1) they are 0.5, 0.25 and 0.25,
    // giving (0.25, 0.25, 0).
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace engine::detail
