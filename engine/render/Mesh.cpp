#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

bool AttributeFits(size_t count, size_t vertexCount, const char* what) {
    if (count == 0 || count == vertexCount) return true;
    Log::Error(std::string("Mesh.") + what + " is out of bounds. The supplied array needs to be the same size as the "
               "Mesh.vertices array.");
    return false;
}

}  // namespace

void Mesh::setVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    size_t n = vertices_.size();
    bool dropped = false;
    for (size_t t = 0; t + 2 < triangles_.size();) {
        if (static_cast<size_t>(triangles_[t]) >= n || static_cast<size_t>(triangles_[t + 1]) >= n ||
            static_cast<size_t>(triangles_[t + 2]) >= n) {
            triangles_.erase(triangles_.begin() + static_cast<long>(t), triangles_.begin() + static_cast<long>(t) + 3);
            dropped = true;
        } else {
            t += 3;
        }
    }
    if (dropped) Log::Error("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced "
                            "by the triangles array.");
    if (normals_.size() != n) normals_.clear();
    if (uv_.size() != n) uv_.clear();
    if (colors_.size() != n) colors_.clear();
    revision_ = NextContentRevision();
}

void Mesh::setTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Error("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
        return;
    }
    for (int i : triangles) {
        if (i < 0 || i >= vertexCount()) {
            Log::Error("Failed setting triangles. Some indices are referencing out of bounds vertices.");
            return;
        }
    }
    triangles_ = std::move(triangles);
    RecalculateBounds();
    revision_ = NextContentRevision();
}

void Mesh::setNormals(std::vector<Vector3> normals) {
    if (AttributeFits(normals.size(), vertices_.size(), "normals")) normals_ = std::move(normals);
    revision_ = NextContentRevision();
}

void Mesh::setUV(std::vector<Vector2> uv) {
    if (AttributeFits(uv.size(), vertices_.size(), "uv")) uv_ = std::move(uv);
    revision_ = NextContentRevision();
}

void Mesh::setColors(std::vector<Color> colors) {
    if (AttributeFits(colors.size(), vertices_.size(), "colors")) colors_ = std::move(colors);
    revision_ = NextContentRevision();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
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
    blendShapes_.push_back({std::move(shapeName), std::move(deltaVertices)});
    revision_ = NextContentRevision();
}

}  // namespace engine
