#pragma once
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/GpuSlot.h"

namespace engine {

/// Triangle geometry in the object's local space: vertex positions with optional per-vertex normals, texture
/// coordinates and colours, and triangles as index triples. A triangle's front face is the side its clockwise
/// winding is seen from, the side Cross(b - a, c - a) points to. Meshes are assets shared by reference (std::shared_ptr).
class Mesh {
public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    /// Replaces the positions. Triangles that now point past the end are dropped (with an error logged).
    void setVertices(std::vector<Vector3> vertices);
    /// Three indices per triangle, in vertex order as described above: every submesh's, one after the other.
    const std::vector<int>& triangles() const { return triangles_; }
    /// Refused (error logged, nothing changed) unless the count is a multiple of 3 and every index names a vertex.
    /// Makes them the one submesh and recalculates the bounds.
    void setTriangles(std::vector<int> triangles);

    /// Submeshes: parts of the triangles drawn each with a material of their own (material i of a renderer draws
    /// submesh i; materials past the last submesh draw the last one again).
    int subMeshCount() const { return static_cast<int>(submeshStarts_.size()); }
    /// Adds empty submeshes or drops the last ones (with their triangles); at least 1.
    void setSubMeshCount(int count);
    /// Replaces the triangles of one submesh, checked as setTriangles checks them; an index past the last
    /// submesh is logged and ignored.
    void SetTriangles(std::vector<int> triangles, int submesh);
    std::vector<int> GetTriangles(int submesh) const;
    /// Where a submesh's indices lie in triangles(): its first and how many.
    int SubMeshStart(int submesh) const;
    int SubMeshLength(int submesh) const;
    /// One per vertex, or empty.
    const std::vector<Vector3>& normals() const { return normals_; }
    void setNormals(std::vector<Vector3> normals);
    /// One per vertex, or empty.
    const std::vector<Vector2>& uv() const { return uv_; }
    void setUV(std::vector<Vector2> uv);
    /// Vertex colours: one per vertex, or empty.
    const std::vector<Color>& colors() const { return colors_; }
    /// Copied into the room the mesh already has (a chase recolouring every tick makes nothing new).
    void setColors(const std::vector<Color>& colors);

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    /// The box around the vertices, as of the last RecalculateBounds (or setTriangles).
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    /// Per-vertex normals: the normalised, area-weighted sum of the front-face normals of the triangles that use
    /// the vertex.
    void RecalculateNormals();
    /// Removes every vertex, triangle, attribute and blend shape.
    void Clear();

    /// A blend shape: an offset for every vertex, added times the shape's weight (SkinnedMeshRenderer).
    struct BlendShape {
        std::string name;
        std::vector<Vector3> deltaVertices;
    };
    /// Refused (error logged) unless there is one offset per vertex.
    void AddBlendShapeFrame(std::string shapeName, std::vector<Vector3> deltaVertices);
    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }

    /// Changes whenever the mesh changes.
    uint64_t revision() const { return revision_; }
    /// The device's copy (the renderer's).
    GpuSlot& gpu() const { return gpu_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<int> submeshStarts_{0};
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    Bounds bounds_;
    std::vector<BlendShape> blendShapes_;
    uint64_t revision_ = NextContentRevision();
    mutable GpuSlot gpu_{GpuSlot::Mesh};
};

}  // namespace engine
