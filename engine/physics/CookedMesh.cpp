/*
 * Copies a mesh into flat arrays, measures its bounds and volume and, unless it is convex, builds
 * Bullet's triangle tree over those same arrays. Bullet's mesh interface keeps raw pointers into
 * positions and indices, so both must be filled before it is built and must not be resized
 * afterwards.
 */
#include "engine/physics/CookedMesh.h"

#include <cmath>

#include "engine/render/Mesh.h"

namespace engine::detail {
namespace {

// Adds up the signed tetrahedra from the origin to each triangle. On a closed, evenly wound mesh
// the parts outside cancel; a unit cube sums to 6 and returns 1.
float EnclosedVolume(const CookedMesh& m) {
    double sum = 0.0;
    for (int t = 0; t < m.triangleCount(); ++t) {
        Vector3 a = m.Vertex(m.indices[3 * t]), b = m.Vertex(m.indices[3 * t + 1]), c = m.Vertex(m.indices[3 * t + 2]);
        sum += Vector3::Dot(a, Vector3::Cross(b, c));
    }
    return static_cast<float>(std::fabs(sum) / 6.0);
}

}  // namespace

std::shared_ptr<const CookedMesh> CookedMesh::Cook(const Mesh* mesh, bool convex) {
    if (!mesh || mesh->vertexCount() == 0) return nullptr;
    if (!convex && mesh->triangles().empty()) return nullptr;
    auto m = std::make_shared<CookedMesh>();
    m->convex = convex;
    m->positions.reserve(mesh->vertices().size() * 3);
    Vector3 lo = mesh->vertices()[0], hi = lo;
    for (const Vector3& v : mesh->vertices()) {
        m->positions.insert(m->positions.end(), {v.x, v.y, v.z});
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    m->bounds.SetMinMax(lo, hi);
    m->indices = mesh->triangles();
    m->uv = mesh->uv();
    Vector3 size = hi - lo;
    float boxVolume = size.x * size.y * size.z;
    float enclosed = EnclosedVolume(*m);
    // A convex mesh without triangles encloses 0 and takes its box: 2 x 1 x 1 gives 2.
    m->volume = enclosed > 1e-6f * boxVolume ? enclosed : boxVolume;
    if (!convex) {
        btIndexedMesh part;
        part.m_numTriangles = m->triangleCount();
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = m->vertexCount();
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(m->positions.data());
        part.m_vertexStride = 3 * sizeof(float);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        m->triangles = std::make_unique<btTriangleIndexVertexArray>();
        m->triangles->addIndexedMesh(part, PHY_INTEGER);
        // The tree refers to triangles, which is declared before it and so is destroyed after it.
        m->tree = std::make_unique<btBvhTriangleMeshShape>(m->triangles.get(), true);
    }
    return m;
}

}  // namespace engine::detail
