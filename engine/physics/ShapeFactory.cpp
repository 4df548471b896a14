/*
 * Turns a ShapeGeometry into the matching Bullet shape, with MakeShape choosing the builder by
 * kind. The caller owns the result, but a triangle mesh shape only points at the cooked mesh's
 * tree, so that mesh must outlive it.
 */
#include "engine/physics/ShapeFactory.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/CookedMesh.h"

namespace engine::detail {
namespace {

// Bullet keeps a margin inside boxes (rounded edges) and around hulls; small keeps the shapes true.
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.005f;

std::unique_ptr<btCollisionShape> MakeBox(Vector3 half) {
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    float smallest = std::min(half.x, std::min(half.y, half.z));
    // Thin boxes get a smaller margin so that it never exceeds a quarter of the smallest half
    // extent: 0.02 gives 0.005, and from 0.16 upwards the full 0.04 applies.
    box->setMargin(std::min(kBoxMargin, 0.25f * smallest));
    return box;
}

std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float halfHeight, int axis) {
    // Bullet measures capsule height between the cap centres, so radius 0.5 with halfHeight 0.5
    // passes 1 here and stands 2 tall.
    float height = 2.0f * halfHeight;
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, height);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, height);
    return std::make_unique<btCapsuleShape>(radius, height);
}

std::unique_ptr<btCollisionShape> MakeHull(const CookedMesh& mesh, Vector3 scale) {
    auto hull = std::make_unique<btConvexHullShape>(mesh.positions.data(), mesh.vertexCount(), 3 * sizeof(float));
    hull->setLocalScaling(btVector3(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)));
    // Drops points that are not corners of the hull, leaving fewer to search in collision queries.
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    // The local bounds are cached, so they are recomputed last, once scale, points and margin are
    // final.
    hull->recalcLocalAabb();
    return hull;
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const ShapeGeometry& g) {
    switch (g.kind) {
        case ShapeKind::Box: return MakeBox(g.halfExtents);
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(g.radius);
        case ShapeKind::Capsule: return MakeCapsule(g.radius, g.halfHeight, g.axis);
        case ShapeKind::ConvexMesh: return MakeHull(*g.mesh, g.scale);
        case ShapeKind::TriangleMesh:
            // The tree is shared by every collider of the mesh and never changed: Bullet only reads it.
            return std::make_unique<btScaledBvhTriangleMeshShape>(g.mesh->tree.get(), ToBt(g.scale));
        case ShapeKind::None: break;
    }
    return nullptr;
}

}  // namespace engine::detail
