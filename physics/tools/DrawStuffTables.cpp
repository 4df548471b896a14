// The mesh tables of DrawStuff, made once by the class initialiser: a basket of box-shaped parts and a bunny-shaped
// closed surface. The basket is written as its source data comes, right-handed with z up.
#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/tools/DrawStuff.h"

namespace GV {

using engine::Vector3;

namespace {

struct BasketTables {
    std::vector<float> normals;
    std::vector<float> vertices;
    std::vector<int> indices;

    void Add(const Vector3& p, const Vector3& n) {
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
        normals.insert(normals.end(), {n.x, n.y, n.z});
        indices.push_back(static_cast<int>(indices.size()));
    }
    /// A face from o spanned by u and v, cut into nu by nv quads, each two triangles seen anticlockwise from the
    /// side u x v points to.
    void Face(const Vector3& o, const Vector3& u, const Vector3& v, int nu, int nv) {
        const Vector3 n = Vector3::Cross(u, v).normalized();
        for (int j = 0; j < nv; ++j) {
            for (int i = 0; i < nu; ++i) {
                auto at = [&](int di, int dj) {
                    return o + u * (static_cast<float>(i + di) / nu) + v * (static_cast<float>(j + dj) / nv);
                };
                const Vector3 p00 = at(0, 0), p10 = at(1, 0), p11 = at(1, 1), p01 = at(0, 1);
                Add(p00, n), Add(p10, n), Add(p11, n);
                Add(p00, n), Add(p11, n), Add(p01, n);
            }
        }
    }
};

/// Cuts per face of a box, in the order -y, +y, -x, +x, -z, +z; {0, 0} leaves the face out.
struct Cuts {
    int nu, nv;
};

void Box(BasketTables& t, const Vector3& lo, const Vector3& hi, const Cuts (&cuts)[6]) {
    const Vector3 d = hi - lo;
    const Vector3 dx(d.x, 0, 0), dy(0, d.y, 0), dz(0, 0, d.z);
    const struct {
        Vector3 o, u, v;
    } faces[6] = {
        {lo, dx, dz},                                  // -y
        {Vector3(hi.x, hi.y, lo.z), dx * -1, dz},      // +y
        {Vector3(lo.x, hi.y, lo.z), dy * -1, dz},      // -x
        {Vector3(hi.x, lo.y, lo.z), dy, dz},           // +x
        {lo, dy, dx},                                  // -z
        {Vector3(lo.x, lo.y, hi.z), dx, dy},           // +z
    };
    for (int f = 0; f < 6; ++f)
        if (cuts[f].nu > 0) t.Face(faces[f].o, faces[f].u, faces[f].v, cuts[f].nu, cuts[f].nv);
}

// A floor slab of 28 triangles, then four walls standing on it (no bottoms): 134 triangles, 486 vertices in all.
const BasketTables& Basket() {
    static const BasketTables tables = [] {
        BasketTables t;
        const float bottom = -0.1f, top = 0.1f, rim = 3.9f, wall = 0.2f;
        Box(t, {-4, -4, bottom}, {4, 4, top}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {3, 3}});
        Box(t, {-4, -4, top}, {4, -4 + wall, rim}, {{1, 1}, {4, 3}, {1, 1}, {1, 1}, {0, 0}, {4, 1}});
        Box(t, {-4, 4 - wall, top}, {4, 4, rim}, {{4, 3}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {4, 1}});
        Box(t, {-4, -4 + wall, top}, {-4 + wall, 4 - wall, rim}, {{0, 0}, {0, 0}, {1, 1}, {4, 3}, {0, 0}, {1, 2}});
        Box(t, {4 - wall, -4 + wall, top}, {4, 4 - wall, rim}, {{0, 0}, {0, 0}, {4, 3}, {1, 1}, {0, 0}, {1, 1}});
        return t;
    }();
    return tables;
}

struct BunnyTables {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
};

float Lobe(const Vector3& d, const Vector3& toward, float height, float sharpness) {
    return height * std::pow(std::max(0.0f, Vector3::Dot(d, toward.normalized())), sharpness);
}

// A sphere of 11 rings of 41 points and two poles (453 vertices, 902 triangles), stretched into a body with a head
// and two ears, then renumbered so that it starts and ends on the body's sides.
const BunnyTables& Bunny() {
    static const BunnyTables tables = [] {
        constexpr int rings = 11, segments = 41;
        std::vector<Vector3> dirs;
        dirs.push_back({0, 1, 0});
        for (int r = 1; r <= rings; ++r) {
            const float theta = 3.14159265f * r / (rings + 1);
            for (int s = 0; s < segments; ++s) {
                const float phi = 2 * 3.14159265f * s / segments;
                dirs.push_back({std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)});
            }
        }
        dirs.push_back({0, -1, 0});
        const int last = static_cast<int>(dirs.size()) - 1;
        auto ring = [](int r, int s) { return 1 + r * segments + (s % segments); };
        std::vector<int> tri;
        for (int s = 0; s < segments; ++s) tri.insert(tri.end(), {0, ring(0, s), ring(0, s + 1)});
        for (int r = 0; r + 1 < rings; ++r)
            for (int s = 0; s < segments; ++s)
                tri.insert(tri.end(), {ring(r, s), ring(r + 1, s), ring(r + 1, s + 1), ring(r, s), ring(r + 1, s + 1),
                                       ring(r, s + 1)});
        for (int s = 0; s < segments; ++s) tri.insert(tri.end(), {last, ring(rings - 1, s + 1), ring(rings - 1, s)});
        // Front faces outward, as the platform counts them.
        for (size_t k = 0; k < tri.size(); k += 3) {
            const Vector3 a = dirs[tri[k]], b = dirs[tri[k + 1]], c = dirs[tri[k + 2]];
            if (Vector3::Dot(Vector3::Cross(b - a, c - a), a + b + c) < 0) std::swap(tri[k + 1], tri[k + 2]);
        }
        const Vector3 centre(0, 0.133f, 0.064f), radii(0.336f, 0.2f, 0.22f);
        std::vector<Vector3> points;
        for (const Vector3& d : dirs) {
            const float swell = 1 + Lobe(d, {0.6f, 0.8f, 0}, 0.35f, 6) + Lobe(d, {0.45f, 0.85f, 0.28f}, 0.6f, 40) +
                                Lobe(d, {0.45f, 0.85f, -0.28f}, 0.6f, 40);
            points.push_back(centre + Vector3::Scale(radii, d) * swell);
        }
        // Renumber: the first triangle's corners become 126, 134, 133; the points nearest the two sides of the
        // body become the first and the last vertex.
        const Vector3 first(-0.334392f, 0.133007f, 0.062259f), lastPoint(0.337656f, 0.131992f, 0.066374f);
        const int n = static_cast<int>(points.size());
        std::vector<int> newIndex(n, -1);
        std::vector<bool> taken(n, false);
        auto assign = [&](int oldIndex, int to) {
            newIndex[oldIndex] = to;
            taken[to] = true;
        };
        assign(tri[0], 126), assign(tri[1], 134), assign(tri[2], 133);
        auto nearest = [&](const Vector3& p) {
            int best = -1;
            float bestDistance = std::numeric_limits<float>::max();
            for (int i = 0; i < n; ++i) {
                const float distance = (points[i] - p).sqrMagnitude();
                if (newIndex[i] < 0 && distance < bestDistance) best = i, bestDistance = distance;
            }
            return best;
        };
        assign(nearest(first), 0);
        assign(nearest(lastPoint), n - 1);
        int next = 0;
        for (int i = 0; i < n; ++i) {
            if (newIndex[i] >= 0) continue;
            while (taken[next]) ++next;
            assign(i, next);
        }
        BunnyTables t;
        t.vertices.resize(n);
        for (int i = 0; i < n; ++i) t.vertices[newIndex[i]] = points[i];
        t.vertices[0] = first;
        t.vertices[n - 1] = lastPoint;
        for (int i : tri) t.indices.push_back(newIndex[i]);
        return t;
    }();
    return tables;
}

}  // namespace

const std::vector<float> DrawStuff::basket_normals = Basket().normals;
const std::vector<float> DrawStuff::basket_vertices = Basket().vertices;
const std::vector<int> DrawStuff::basket_indices = Basket().indices;
const std::vector<Vector3> DrawStuff::bunny_vertices = Bunny().vertices;
const std::vector<int> DrawStuff::bunny_indices = Bunny().indices;
const std::vector<Vector3> DrawStuff::oneTriangle_vertices = {{-5, 1, -5}, {-5, 1, 5}, {5, 1, 5}};
const std::vector<int> DrawStuff::oneTriangle_indices = {0, 1, 2};

}  // namespace GV
