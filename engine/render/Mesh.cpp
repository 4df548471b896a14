/*
 * Holds the geometry arrays and keeps them consistent: setters check sizes and indices before
 * storing, so each triangle index names an existing vertex. Submeshes are consecutive ranges of
 * one index array, described only by their start positions. Vertices therefore have to be set
 * before the triangles and attributes that refer to them. Edits to the geometry take a new content
 * revision, which lets a holder of an older number notice the change.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

// An empty array passes because it means the attribute is absent; otherwise the count has to equal
// the vertex count exactly.
bool AttributeFits(size_t count, size_t vertexCount, const char* what) {
    if (count == 0 || count == vertexCount) return true;
    Log::Error(std::string("Mesh.") + what + " is out of bounds. The supplied array needs to be the same size as the "
               "Mesh.vertices array.");
    return false;
}

// Checks everything before the caller stores anything, so a refused array leaves the mesh as it
// was. An empty array passes.
bool TrianglesFit(const std::vector<int>& triangles, int vertexCount) {
    if (triangles.size() % 3 != 0) {
        Log::Error("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
        return false;
    }
    for (int i : triangles) {
        if (i < 0 || i >= vertexCount) {
            Log::Error("Failed setting triangles. Some indices are referencing out of bounds vertices.");
            return false;
        }
    }
    return true;
}

}  // namespace

void Mesh::setVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    size_t n = vertices_.size();
    bool dropped = false;
    std::vector<int> kept;
    kept.reserve(triangles_.size());
    // Rebuilds the index array submesh by submesh. Each start is overwritten only after its old
    // range has been read, and SubMeshLength looks at the next start, which is still the old one
    // at that point.
    for (int s = 0; s < subMeshCount(); ++s) {
        int start = SubMeshStart(s), end = start + SubMeshLength(s);
        submeshStarts_[static_cast<size_t>(s)] = static_cast<int>(kept.size());
        for (int t = start; t + 2 < end; t += 3) {
            const int* tri = &triangles_[static_cast<size_t>(t)];
            if (static_cast<size_t>(tri[0]) >= n || static_cast<size_t>(tri[1]) >= n ||
                static_cast<size_t>(tri[2]) >= n)
                dropped = true;
            else
                kept.insert(kept.end(), tri, tri + 3);
        }
    }
    triangles_ = std::move(kept);
    if (dropped) Log::Error("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced "
                            "by the triangles array.");
    // Attributes survive only if the vertex count still matches. Moving the same number of
    // vertices keeps normals, uv and colours; the bounds are left as they were until recalculated.
    if (normals_.size() != n) normals_.clear();
    if (uv_.size() != n) uv_.clear();
    if (colors_.size() != n) colors_.clear();
    revision_ = NextContentRevision();
}

void Mesh::setTriangles(std::vector<int> triangles) {
    if (!TrianglesFit(triangles, vertexCount())) return;
    triangles_ = std::move(triangles);
    submeshStarts_.assign(1, 0);
    RecalculateBounds();
    revision_ = NextContentRevision();
}

int Mesh::SubMeshStart(int submesh) const { return submeshStarts_[static_cast<size_t>(submesh)]; }

int Mesh::SubMeshLength(int submesh) const {
    size_t next = static_cast<size_t>(submesh) + 1;
    // A submesh ends where the next begins, and the last one ends with the array. With starts {0,
    // 6, 6} and 9 indices the lengths are 6, 0 and 3.
    int end = next < submeshStarts_.size() ? submeshStarts_[next] : static_cast<int>(triangles_.size());
    return end - SubMeshStart(submesh);
}

void Mesh::setSubMeshCount(int count) {
    count = std::max(1, count);
    // The start of the first dropped submesh is the new index count: going from starts {0, 6, 9}
    // to two submeshes keeps 9 indices.
    if (count < subMeshCount()) triangles_.resize(static_cast<size_t>(submeshStarts_[static_cast<size_t>(count)]));
    // Added submeshes all start at the end of the array, which gives them length 0.
    submeshStarts_.resize(static_cast<size_t>(count), static_cast<int>(triangles_.size()));
    revision_ = NextContentRevision();
}

void Mesh::SetTriangles(std::vector<int> triangles, int submesh) {
    if (submesh < 0 || submesh >= subMeshCount()) {
        Log::Error("Failed setting triangles. Submesh index is out of bounds.");
        return;
    }
    if (!TrianglesFit(triangles, vertexCount())) return;
    auto first = triangles_.begin() + SubMeshStart(submesh);
    // Has to be taken before the erase, since the length of the last submesh depends on the
    // current array size.
    int grow = static_cast<int>(triangles.size()) - SubMeshLength(submesh);
    first = triangles_.erase(first, first + SubMeshLength(submesh));
    triangles_.insert(first, triangles.begin(), triangles.end());
    // Later submeshes move by the size difference. Replacing 6 indices of submesh 0 with 9 gives
    // grow = 3 and turns starts {0, 6} into {0, 9}.
    for (size_t s = static_cast<size_t>(submesh) + 1; s < submeshStarts_.size(); ++s) submeshStarts_[s] += grow;
    RecalculateBounds();
    revision_ = NextContentRevision();
}

std::vector<int> Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return {};
    auto first = triangles_.begin() + SubMeshStart(submesh);
    return {first, first + SubMeshLength(submesh)};
}

void Mesh::setNormals(std::vector<Vector3> normals) {
    if (AttributeFits(normals.size(), vertices_.size(), "normals")) normals_ = std::move(normals);
    revision_ = NextContentRevision();
}

void Mesh::setUV(std::vector<Vector2> uv) {
    if (AttributeFits(uv.size(), vertices_.size(), "uv")) uv_ = std::move(uv);
    revision_ = NextContentRevision();
}

void Mesh::setColors(const std::vector<Color>& colors) {
    if (AttributeFits(colors.size(), vertices_.size(), "colors")) colors_ = colors;
    revision_ = NextContentRevision();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sum(vertices_.size());
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles weigh more in the sum.
        Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sum[a] += n;
        sum[b] += n;
        sum[c] += n;
    }
    for (Vector3& n : sum) n = n.normalized();
    normals_ = std::move(sum);
    revision_ = NextContentRevision();
}

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    // One empty submesh remains, because the count never goes below 1. The name is kept too.
    submeshStarts_.assign(1, 0);
    normals_.clear();
    uv_.clear();
    colors_.clear();
    bounds_ = Bounds();
    blendShapes_.clear();
    revision_ = NextContentRevision();
}

void Mesh::AddBlendShapeFrame(std::string shapeName, std::vector<Vector3> deltaVertices) {
    if (deltaVertices.size() != vertices_.size()) {
        Log::Error("Mesh.AddBlendShapeFrame: \"" + shapeName + "\" needs one offset per vertex.");
        return;
    }
    // Shapes are appended without a name check, so a repeated name makes a second entry.
    blendShapes_.push_back({std::move(shapeName), std::move(deltaVertices)});
    revision_ = NextContentRevision();
}

}  // namespace engine
