/*
 * Builds vertex, normal, texture coordinate and index lists for simple shapes and hands them to a
 * new Mesh. The first three lists run in step, one entry per vertex, and the triangles index into
 * them. The shapes share one winding rule: Cross(b - a, c - a) of a triangle points the way its
 * normals do, which is the side Rasterizer::DrawMesh treats as the front.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Maths.h"

namespace engine {

std::shared_ptr<Mesh> PrimitiveMeshes::Cube(Vector3 size) {
    Vector3 h = size * 0.5f;
    // Each face: its outward normal and two axes along it, chosen so Cross(b - a, c - a) points outwards.
    struct Face {
        Vector3 n, u, v;
    };
    // In each entry Cross(v, u) equals n, as in the first, where y cross z gives x; exchanging u
    // and v would turn that face inside out.
    const Face faces[6] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                           {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    for (const Face& f : faces) {
        // Faces share no corners, since each needs its own normal and texture coordinates; the
        // second face starts at 4 and uses 4, 6, 5 and 4, 7, 6.
        int base = static_cast<int>(vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            Vector3 p = f.n + f.u * c[0] + f.v * c[1];
            vertices.push_back(Vector3::Scale(p, h));
            normals.push_back(f.n);
            uv.emplace_back(c[0] * 0.5f + 0.5f, c[1] * 0.5f + 0.5f);
        }
        // Wound so that the face is seen clockwise from outside.
        triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cube";
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setUV(std::move(uv));
    mesh->setTriangles(std::move(triangles));
    return mesh;
}

std::shared_ptr<Mesh> PrimitiveMeshes::Quad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    mesh->setVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    mesh->setNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->setUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // From corner 0 the edges to 2 and 1 are (1, 1, 0) and (1, 0, 0), whose cross product points
    // to -z like the normals.
    mesh->setTriangles({0, 2, 1, 0, 3, 2});
    return mesh;
}

std::shared_ptr<Mesh> PrimitiveMeshes::Sphere(float radius, int rings) {
    rings = std::max(3, rings);
    int segments = 2 * rings;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    for (int r = 0; r <= rings; ++r) {
        float lat = Maths::PI * static_cast<float>(r) / rings;
        // One vertex more than there are segments: the last lies on the first but has u = 1, so
        // the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float lon = 2.0f * Maths::PI * static_cast<float>(s) / segments;
            Vector3 n(std::sin(lat) * std::cos(lon), -std::cos(lat), std::sin(lat) * std::sin(lon));
            vertices.push_back(n * radius);
            normals.push_back(n);
            uv.emplace_back(static_cast<float>(s) / segments, static_cast<float>(r) / rings);
        }
    }
    std::vector<int> triangles;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // b is the vertex above a on the next ring: with 16 segments a ring holds 17 vertices,
            // so r = 1, s = 2 gives a = 19 and b = 36.
            int a = r * (segments + 1) + s;
            int b = a + segments + 1;
            triangles.insert(triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Sphere";
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setUV(std::move(uv));
    mesh->setTriangles(std::move(triangles));
    return mesh;
}

std::shared_ptr<Mesh> PrimitiveMeshes::CapsuleDisplay(int rings) {
    // An even count puts a row on the equator, where the cut goes: 7 becomes 6, and anything below
    // 2 becomes 2.
    rings = std::max(2, rings / 2 * 2);
    int segments = 2 * rings;
    std::vector<Vector3> vertices, normals, towardsZ, towardsMinusZ;
    std::vector<Vector2> uv;
    // Rows from the -z pole to the +z pole; the equator row comes twice, once for each half.
    std::vector<int> rows;
    // With 8 rings the rows are 0 to 4 and then 4 to 8, ten in all. The two equator rows coincide
    // at rest, and the flat band between them becomes the cylinder's wall once a blend shape parts
    // them.
    for (int r = 0; r <= rings / 2; ++r) rows.push_back(r);
    for (int r = rings / 2; r <= rings; ++r) rows.push_back(r);
    for (size_t row = 0; row < rows.size(); ++row) {
        bool upper = row > static_cast<size_t>(rings / 2);
        float lat = Maths::PI * static_cast<float>(rows[row]) / rings;
        for (int s = 0; s <= segments; ++s) {
            float lon = 2.0f * Maths::PI * static_cast<float>(s) / segments;
            Vector3 n(std::sin(lat) * std::cos(lon), std::sin(lat) * std::sin(lon), -std::cos(lat));
            vertices.push_back(n * 0.5f);
            normals.push_back(n);
            uv.emplace_back(static_cast<float>(s) / segments, static_cast<float>(row) / (rows.size() - 1));
            // Each vertex gets an entry in both lists, zero in the one that moves the other half,
            // to keep them in step with the vertices.
            towardsZ.push_back(upper ? Vector3(0, 0, 1) : Vector3::zero);
            towardsMinusZ.push_back(upper ? Vector3::zero : Vector3(0, 0, -1));
        }
    }
    std::vector<int> triangles;
    for (size_t row = 0; row + 1 < rows.size(); ++row) {
        for (int s = 0; s < segments; ++s) {
            int a = static_cast<int>(row) * (segments + 1) + s;
            int b = a + segments + 1;
            triangles.insert(triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "CapsuleDisplay";
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setUV(std::move(uv));
    mesh->setTriangles(std::move(triangles));
    mesh->AddBlendShapeFrame("LengthZ", std::move(towardsZ));
    mesh->AddBlendShapeFrame("LengthMinusZ", std::move(towardsMinusZ));
    return mesh;
}

}  // namespace engine
