#pragma once
// Internal to engine/physics: a mesh as the physics reads it when it is assigned to a mesh collider. Shared by
// the collider and its copies; never changed once made.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"

namespace engine {
class Mesh;
}

namespace engine::detail {

struct CookedMesh {
    bool convex = false;
    std::vector<float> positions;  ///< x, y, z per vertex, unscaled
    std::vector<int> indices;      ///< three per triangle, in the mesh's order
    std::vector<Vector2> uv;       ///< one per vertex, or empty
    Bounds bounds;                 ///< around the vertices
    float volume = 0.0f;           ///< enclosed by the triangles; the bounds' volume when they enclose none
    /// Non-convex meshes: the triangles and their tree, unscaled (each collider wraps them with its scale).
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> tree;

    CookedMesh() = default;
    CookedMesh(const CookedMesh&) = delete;
    CookedMesh& operator=(const CookedMesh&) = delete;

    /// Null when the mesh has nothing to collide with (no vertices; no triangles unless convex).
    static std::shared_ptr<const CookedMesh> Cook(const Mesh* mesh, bool convex);

    int vertexCount() const { return static_cast<int>(positions.size() / 3); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    Vector3 Vertex(int i) const { return {positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]}; }
};

}  // namespace engine::detail
