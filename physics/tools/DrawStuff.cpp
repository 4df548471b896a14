/*
 * Display meshes are built from constant tables or computed corners, and the scene builders store
 * them through the editor interface that the caller passes in. The smooth and hard builders only
 * return a mesh, which lets the bunny code rename each result before storing it. Winding matters
 * throughout: where normals are recalculated they follow the corner order, so reversing a triangle
 * also turns its shading around.
 */
#include "physics/tools/DrawStuff.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "physics/dynamics/IGVUtilsEditor.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(DrawStuff);

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr const char* kMeshFolder = "assets/Gravelin/drawstuff/meshes/";

std::string AssetPath(const char* name) { return std::string(kMeshFolder) + name + ".asset"; }

std::shared_ptr<GVMesh> NewMesh(const char* name) {
    auto mesh = std::make_shared<GVMesh>();
    mesh->name = name;
    return mesh;
}

}  // namespace

void DrawStuff::OnCreate() {
    // Existing display parts are kept; only missing ones are added.
    if (!GetComponent<engine::MeshFilter>()) sceneObject()->AddComponent<engine::MeshFilter>();
    if (!GetComponent<engine::MeshRenderer>()) sceneObject()->AddComponent<engine::MeshRenderer>();
}

// Swapping two axes changes handedness, so triangles converted this way need their corner order
// reversed as well. Lengths are unchanged, so unit normals stay unit.
Vector3 DrawStuff::LH_YUP(const Vector3& v) { return {v.x, v.z, v.y}; }

// The change of handedness reverses the sense of rotation, hence the subtracted heading: (30, 10,
// 5) becomes (-10, 60, 5).
Vector3 DrawStuff::Euler(const Vector3& hpr) { return {-hpr.y, 90 - hpr.x, hpr.z}; }

std::shared_ptr<GVMesh> DrawStuff::CreateBasketGeom(IGVUtilsEditor& utilsEditor) {
    // This one count drives both tables, so they must be equally long.
    const size_t n = basket_normals.size() / 3;
    std::vector<Vector3> normals(n), vertices(n);
    for (size_t i = 0; i < n; ++i) {
        normals[i] = LH_YUP({basket_normals[3 * i], basket_normals[3 * i + 1], basket_normals[3 * i + 2]});
        vertices[i] = LH_YUP({basket_vertices[3 * i], basket_vertices[3 * i + 1], basket_vertices[3 * i + 2]});
    }
    std::vector<int> floor, walls;
    for (size_t t = 0; t < basket_indices.size() / 3; ++t) {
        // The axis swap mirrors the geometry: exchanging two corners keeps the faces pointing outward.
        const int a = basket_indices[3 * t], b = basket_indices[3 * t + 2], c = basket_indices[3 * t + 1];
        // Walls start at 0.1 too, but they have no bottom faces, so each wall triangle has a
        // higher corner. Testing fewer than three corners would put wall triangles into the floor.
        const bool onFloor = vertices[a].y <= 0.1f && vertices[b].y <= 0.1f && vertices[c].y <= 0.1f;
        (onFloor ? floor : walls).insert((onFloor ? floor : walls).end(), {a, b, c});
    }
    auto mesh = NewMesh("BasketGeom");
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setSubMeshCount(2);
    mesh->SetTriangles(std::move(floor), 0);
    mesh->SetTriangles(std::move(walls), 1);
    utilsEditor.CreateAsset(mesh, AssetPath("BasketGeom"));
    return mesh;
}

std::shared_ptr<GVMesh> DrawStuff::CreateSmoothMesh(const std::vector<Vector3>& vertices,
                                                    const std::vector<int>& indices) {
    auto mesh = NewMesh("SmoothMesh");
    mesh->setVertices(vertices);
    mesh->setSubMeshCount(1);
    mesh->SetTriangles(indices, 0);
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<GVMesh> DrawStuff::CreateHardMesh(const std::vector<Vector3>& vertices,
                                                  const std::vector<int>& indices) {
    std::vector<Vector3> own;
    std::vector<int> triangles;
    own.reserve(indices.size());
    triangles.reserve(indices.size());
    // An incomplete triple at the end is dropped: seven indices give two triangles. Indices are
    // not range-checked, so they must lie within the vertex list.
    for (size_t k = 0; k + 2 < indices.size(); k += 3) {
        for (size_t j = 0; j < 3; ++j) {
            triangles.push_back(static_cast<int>(own.size()));
            own.push_back(vertices[indices[k + j]]);
        }
    }
    auto mesh = NewMesh("HardMesh");
    mesh->setVertices(std::move(own));
    mesh->setSubMeshCount(1);
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->RecalculateNormals();
    return mesh;
}

void DrawStuff::CreateBunny(IGVUtilsEditor& utilsEditor) {
    auto smooth = CreateSmoothMesh(bunny_vertices, bunny_indices);
    // The new name replaces the builder's generic one before the asset is stored.
    smooth->name = "BunnySmooth";
    utilsEditor.CreateAsset(smooth, AssetPath("BunnySmooth"));
    auto hard = CreateHardMesh(bunny_vertices, bunny_indices);
    hard->name = "Bunny";
    utilsEditor.CreateAsset(hard, AssetPath("Bunny"));
}

std::shared_ptr<GVMesh> DrawStuff::CreateTerrainMesh(IGVUtilsEditor& utilsEditor) {
    auto mesh = NewMesh("ground");
    mesh->setVertices({{-500, 0, -500}, {500, 0, -500}, {500, 0, 500}, {-500, 0, 500}});
    // Texture coordinates equal x and z, which ties the texture scale to world units.
    mesh->setUV({{-500, -500}, {500, -500}, {500, 500}, {-500, 500}});
    mesh->setSubMeshCount(1);
    // Both triangles share the diagonal from corner 0 to corner 2 and are ordered to face up.
    mesh->SetTriangles({0, 2, 1, 0, 3, 2}, 0);
    mesh->RecalculateNormals();
    utilsEditor.CreateAsset(mesh, AssetPath("ground"));
    return mesh;
}

std::shared_ptr<GVMesh> DrawStuff::CreateOneTriangle(IGVUtilsEditor& utilsEditor) {
    auto mesh = NewMesh("OneTriangle");
    mesh->setVertices(oneTriangle_vertices);
    mesh->setSubMeshCount(1);
    mesh->SetTriangles(oneTriangle_indices, 0);
    mesh->RecalculateNormals();
    utilsEditor.CreateAsset(mesh, AssetPath("OneTriangle"));
    return mesh;
}

void DrawStuff::CreatePyramid(std::vector<Vector3>& vertices, const Vector3& offset, std::vector<int>& triangles) {
    // Indices continue from the vertices already present, so pyramids can share one vertex list:
    // the second starts at 12.
    const int base = static_cast<int>(vertices.size());
    const Vector3 apex = offset + Vector3(0, 0.03f, 0);
    const Vector3 b[4] = {offset + Vector3(-0.03f, 0, -0.03f), offset + Vector3(0.03f, 0, -0.03f),
                          offset + Vector3(0.03f, 0, 0.03f), offset + Vector3(-0.03f, 0, 0.03f)};
    // Each side owns its three vertices, which keeps the edges sharp when normals are
    // recalculated. The modulo closes the ring, joining corner 3 to corner 0. No base is made.
    for (int side = 0; side < 4; ++side) vertices.insert(vertices.end(), {b[side], apex, b[(side + 1) % 4]});
    for (int i = 0; i < 12; ++i) triangles.push_back(base + i);
}

std::shared_ptr<GVMesh> DrawStuff::CreatePyramids(IGVUtilsEditor& utilsEditor) {
    std::vector<Vector3> vertices;
    std::vector<int> lists[3];
    for (int x = -1; x <= 1; ++x) {
        for (int z = -1; z <= 1; ++z) {
            // The submesh choice affects only the index list; vertices go into the common array.
            // The pyramid at x 1, z 0 is the eighth built, so submesh 1 holds indices 84 to 95.
            const int subMesh = x == 1 && z == 0 ? 1 : (x == 0 && z == 1 ? 2 : 0);
            CreatePyramid(vertices, Vector3(static_cast<float>(x), 0, static_cast<float>(z)), lists[subMesh]);
        }
    }
    auto mesh = NewMesh("pyramids");
    mesh->setVertices(std::move(vertices));
    mesh->setSubMeshCount(3);
    for (int i = 0; i < 3; ++i) mesh->SetTriangles(std::move(lists[i]), i);
    mesh->RecalculateNormals();
    utilsEditor.CreateAsset(mesh, AssetPath("pyramids"));
    return mesh;
}

}  // namespace GV
