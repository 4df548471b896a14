/*
 * Pins down the rules a mesh keeps between its vertices, triangles, normals and submeshes. Bad
 * input is logged and refused as a whole, while shrinking the vertex list removes the triangles
 * that no longer fit. LogCapture is created just before the bad calls so that their messages can
 * be checked.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

using namespace engine;

TEST(MeshTest, TrianglesMustNameVerticesAndSetTheBounds) {
    Mesh mesh;
    mesh.setVertices({{0, 0, 0}, {2, 0, 0}, {0, 3, 1}});
    LogCapture log;
    // With three vertices the highest valid index is 2, so 3 is refused; the next list fails
    // because two indices do not make a triangle.
    mesh.setTriangles({0, 1, 3});
    EXPECT_TRUE(mesh.triangles().empty());
    mesh.setTriangles({0, 1});
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_EQ(log.Count("Failed setting triangles"), 2);
    mesh.setTriangles({0, 2, 1});
    EXPECT_EQ(mesh.triangles().size(), 3u);
    EXPECT_TRUE(mesh.bounds().min() == Vector3(0, 0, 0));
    EXPECT_TRUE(mesh.bounds().max() == Vector3(2, 3, 1));
    // Fewer vertices drop the triangles that pointed past them.
    mesh.setVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(mesh.triangles().empty());
}

TEST(MeshTest, NormalsFaceTheClockwiseSide) {
    Mesh mesh;
    mesh.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});  // clockwise seen from -z
    // The edges (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1), which is Vector3::back.
    mesh.setTriangles({0, 1, 2});
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 3u);
    for (const Vector3& n : mesh.normals()) EXPECT_TRUE(n == Vector3::back);
    LogCapture log;
    // One coordinate for three vertices is refused, and the list stays empty.
    mesh.setUV({{0, 0}});
    EXPECT_TRUE(mesh.uv().empty());
    EXPECT_TRUE(log.Contains("Mesh.uv is out of bounds"));
}

TEST(MeshTest, SubmeshesKeepTheirOwnTrianglesThroughChanges) {
    Mesh mesh;
    mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}});
    mesh.setSubMeshCount(3);
    mesh.SetTriangles({0, 2, 1}, 0);
    mesh.SetTriangles({1, 2, 3, 2, 4, 3}, 2);
    // Submesh 1 is filled after submesh 2, yet the joined list follows submesh order. With three,
    // three and six indices, the submeshes start at 0, 3 and 6.
    mesh.SetTriangles({0, 3, 1}, 1);
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 2, 1, 0, 3, 1, 1, 2, 3, 2, 4, 3}));
    EXPECT_EQ(mesh.GetTriangles(2), (std::vector<int>{1, 2, 3, 2, 4, 3}));
    EXPECT_EQ(mesh.SubMeshStart(2), 6);
    LogCapture log;
    mesh.SetTriangles({0, 1, 2}, 3);
    EXPECT_TRUE(log.Contains("Submesh index is out of bounds"));

    // Dropping vertex 4 drops the one triangle that names it, from its own submesh.
    mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    EXPECT_EQ(mesh.GetTriangles(0), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{0, 3, 1}));
    EXPECT_EQ(mesh.GetTriangles(2), (std::vector<int>{1, 2, 3}));
    mesh.setSubMeshCount(1);
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 2, 1}));
    mesh.setTriangles({0, 1, 2});
    EXPECT_EQ(mesh.subMeshCount(), 1);
}
