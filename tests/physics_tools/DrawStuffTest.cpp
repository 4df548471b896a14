/*
 * Checks the meshes that DrawStuff builds: their sizes, submeshes, normals and winding, and the
 * asset files they are stored in. Builders store through the editor they are given, here one that
 * notes each path and then stores as usual. Tests look at the mesh a builder returns, at the one a
 * second editor reads back from disk, or at the source tables. Face directions are worked out from
 * the corner order, so a wrong axis swap or a flipped triangle shows up.
 */
#include <filesystem>
#include <set>

#include "ToolsFixture.h"
#include "physics/dynamics/GVFolderUtilsEditor.h"
#include "physics/tools/DrawStuff.h"

using engine::Vector3;
using GV::DrawStuff;
using GV::GVMesh;

namespace {

/// Counts the stores of each path, as the editor would see them.
class CountingEditor : public GV::GVFolderUtilsEditor {
public:
    using GVFolderUtilsEditor::GVFolderUtilsEditor;
    // Paths in the order of the stores; a mesh stored twice appears twice.
    std::vector<std::string> created;

protected:
    void CreateAsset(const AssetRef& asset, std::string_view path) override {
        // Noted before the real store runs, so the attempt counts whatever the store does.
        created.emplace_back(path);
        GVFolderUtilsEditor::CreateAsset(asset, path);
    }
};

class DrawStuffTest : public ToolsTest {
protected:
    std::unique_ptr<CountingEditor> editor;
    void SetUp() override {
        ToolsTest::SetUp();
        // Made after the base's SetUp, with its root under the test's data folder. Each editor
        // needs the mesh type registered on itself, which is why Reload registers it again.
        editor = std::make_unique<CountingEditor>(dataDir + "/assets");
        GVMesh::RegisterAssetType(*editor);
    }
    /// The mesh as read back from its file by a fresh editor.
    std::shared_ptr<GVMesh> Reload(const char* name) {
        GV::GVFolderUtilsEditor fresh(dataDir + "/assets");
        GVMesh::RegisterAssetType(fresh);
        return fresh.LoadAssetAtPath<GVMesh>(std::string("assets/Gravelin/drawstuff/meshes/") + name + ".asset");
    }
    // Three indices make one triangle.
    static int Triangles(const GVMesh& m, int subMesh) { return static_cast<int>(m.GetTriangles(subMesh).size()) / 3; }
};

TEST_F(DrawStuffTest, EveryBuilderStoresItsMeshOnceWithTheSizesOfItsTable) {
    // The triangles column has one entry per submesh. BasketGeom has 28 + 134 = 162 triangles and
    // 162 * 3 = 486 vertices, so no corner is shared; the ground's two triangles share 4 vertices.
    const struct {
        const char* name;
        std::function<std::shared_ptr<GVMesh>()> build;
        int vertices;
        std::vector<int> triangles;
    } cases[] = {
        {"BasketGeom", [&] { return DrawStuff::CreateBasketGeom(*editor); }, 486, {28, 134}},
        {"ground", [&] { return DrawStuff::CreateTerrainMesh(*editor); }, 4, {2}},
        {"OneTriangle", [&] { return DrawStuff::CreateOneTriangle(*editor); }, 3, {1}},
        {"pyramids", [&] { return DrawStuff::CreatePyramids(*editor); }, 108, {28, 4, 4}},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the count below belongs to this builder alone.
        editor->created.clear();
        auto mesh = c.build();
        // Stops the test unless there is exactly one path, which also keeps created[0] valid.
        ASSERT_EQ(1u, editor->created.size()) << c.name;
        EXPECT_EQ(std::string("assets/Gravelin/drawstuff/meshes/") + c.name + ".asset", editor->created[0]);
        auto stored = Reload(c.name);
        // The same checks run on the returned mesh and on the one from the file. A null one ends
        // the test here, before the comparison after the loop uses both.
        for (const GVMesh* m : {mesh.get(), stored.get()}) {
            ASSERT_NE(nullptr, m) << c.name;
            EXPECT_EQ(c.vertices, m->vertexCount()) << c.name;
            ASSERT_EQ(static_cast<int>(c.triangles.size()), m->subMeshCount()) << c.name;
            for (size_t i = 0; i < c.triangles.size(); ++i)
                EXPECT_EQ(c.triangles[i], Triangles(*m, static_cast<int>(i))) << c.name << " submesh " << i;
            EXPECT_EQ(static_cast<size_t>(c.vertices), m->normals().size()) << c.name;
        }
        EXPECT_EQ(mesh->vertices(), stored->vertices()) << c.name << " floats survive the file exactly";
    }
}

TEST_F(DrawStuffTest, TheBunnyComesSmoothAndFaceted) {
    DrawStuff::CreateBunny(*editor);
    // The order counts: the smooth mesh is stored first, then the faceted one.
    EXPECT_EQ((std::vector<std::string>{"assets/Gravelin/drawstuff/meshes/BunnySmooth.asset",
                                        "assets/Gravelin/drawstuff/meshes/Bunny.asset"}),
              editor->created);
    auto smooth = Reload("BunnySmooth");
    auto faceted = Reload("Bunny");
    ASSERT_TRUE(smooth && faceted);
    EXPECT_EQ(453, smooth->vertexCount());
    // 902 triangles with three corners of their own give 2706 vertices, while the smooth mesh
    // shares its 453 among the same triangles.
    EXPECT_EQ(2706, faceted->vertexCount());
    EXPECT_EQ(902, Triangles(*smooth, 0));
    EXPECT_EQ(902, Triangles(*faceted, 0));
    // Faceted: each triangle's corners have one normal, the face's.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(faceted->normals()[0], faceted->normals()[k]);
    // The first and last entries are checked, so a table that lost either end is noticed.
    EXPECT_EQ(Vector3(-0.334392f, 0.133007f, 0.062259f), DrawStuff::bunny_vertices.front());
    EXPECT_EQ(Vector3(0.337656f, 0.131992f, 0.066374f), DrawStuff::bunny_vertices.back());
    EXPECT_EQ((std::vector<int>{126, 134, 133}),
              std::vector<int>(DrawStuff::bunny_indices.begin(), DrawStuff::bunny_indices.begin() + 3));
}

TEST_F(DrawStuffTest, TheBunnyIsAClosedSurfaceFacingOutward) {
    const auto& v = DrawStuff::bunny_vertices;
    const auto& t = DrawStuff::bunny_indices;
    // Edges are kept with their direction: the triangle 126, 134, 133 adds 126-134, 134-133 and
    // 133-126. It must be a multiset, since a set would hide an edge that two triangles run
    // through the same way.
    std::multiset<std::pair<int, int>> edges;
    Vector3 centre;
    // The mean of all vertices, taken as the inside point that faces must look away from.
    for (const Vector3& p : v) centre = centre + p / static_cast<float>(v.size());
    for (size_t k = 0; k < t.size(); k += 3) {
        for (int j = 0; j < 3; ++j) edges.insert({t[k + j], t[k + (j + 1) % 3]});
        const Vector3 a = v[t[k]], b = v[t[k + 1]], c = v[t[k + 2]];
        // The cross product gives the side the triangle faces by its corner order, and the other
        // vector runs from the centre to the triangle's middle. A positive dot product means the
        // face looks outward. This asks more than a closed surface: a fold facing back to the
        // centre would fail.
        EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), (a + b + c) / 3 - centre), 0) << "triangle " << k / 3;
    }
    // Every edge is met once each way: no holes, consistent winding.
    for (const auto& [a, b] : edges) EXPECT_EQ(1u, edges.count({b, a})) << a << "-" << b;
}

TEST_F(DrawStuffTest, TheBasketIsConvertedToYUpWithOutwardFaces) {
    // The tables are flat lists of floats, three per vertex: 486 * 3 = 1458.
    EXPECT_EQ(1458u, DrawStuff::basket_vertices.size());
    EXPECT_EQ(1458u, DrawStuff::basket_normals.size());
    EXPECT_EQ(Vector3(0, -1, 0), Vector3(DrawStuff::basket_normals[0], DrawStuff::basket_normals[1],
                                         DrawStuff::basket_normals[2]));
    auto mesh = DrawStuff::CreateBasketGeom(*editor);
    EXPECT_EQ(Vector3(-4, -0.1f, -4), mesh->vertices()[0]);
    EXPECT_EQ(Vector3(4, -0.1f, -4), mesh->vertices()[1]);
    EXPECT_EQ(Vector3(4, 0.1f, -4), mesh->vertices()[2]);
    // Conversion swaps y and z, so the table's (0, -1, 0) becomes (0, 0, -1).
    EXPECT_EQ(Vector3(0, 0, -1), mesh->normals()[0]) << "the table's normal, converted";
    for (int s = 0; s < 2; ++s) {
        const auto& tri = mesh->GetTriangles(s);
        for (size_t k = 0; k < tri.size(); k += 3) {
            const Vector3 a = mesh->vertices()[tri[k]], b = mesh->vertices()[tri[k + 1]], c = mesh->vertices()[tri[k + 2]];
            const Vector3 face = Vector3::Cross(b - a, c - a).normalized();
            // Both vectors have length one, so 0.99 allows about 8 degrees between the winding's
            // normal and the stored one.
            EXPECT_GT(Vector3::Dot(face, mesh->normals()[tri[k]]), 0.99f) << "submesh " << s << " triangle " << k / 3;
            // Height splits the submeshes: triangles of submesh 0 stay at or below 0.1, and those
            // of submesh 1 have at least one corner above it.
            const float highest = std::max({a.y, b.y, c.y});
            if (s == 0) EXPECT_LE(highest, 0.1f);
            else EXPECT_GT(highest, 0.1f);
        }
    }
}

TEST_F(DrawStuffTest, PyramidsOutsideSubmeshZeroAreTheTwoNamedOnes) {
    auto mesh = DrawStuff::CreatePyramids(*editor);
    // A pyramid takes 12 indices, four triangles of three, and the second of them is its apex.
    // Submesh 0 with 28 triangles thus holds seven pyramids, and submeshes 1 and 2 hold one each.
    auto apexOf = [&](int subMesh, int pyramid) { return mesh->vertices()[mesh->GetTriangles(subMesh)[pyramid * 12 + 1]]; };
    EXPECT_EQ(Vector3(1, 0.03f, 0), apexOf(1, 0));
    EXPECT_EQ(Vector3(0, 0.03f, 1), apexOf(2, 0));
    const auto& first = mesh->GetTriangles(0);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(i, first[i]) << "the pyramid at (-1, 0, -1) uses vertices 0 to 11";
    // Vertex 0 is a base corner, 0.03 out from the centre (-1, -1) on both axes; vertex 1 is the
    // apex, 0.03 above it.
    EXPECT_EQ(Vector3(-1.03f, 0, -1.03f), mesh->vertices()[0]);
    EXPECT_EQ(Vector3(-1, 0.03f, -1), mesh->vertices()[1]);
}

TEST_F(DrawStuffTest, AxisConversions) {
    const Vector3 p(1, 2, 3);
    EXPECT_EQ(Vector3(1, 3, 2), DrawStuff::LH_YUP(p));
    // Swapping y and z twice gives the point back, so the same call converts either way.
    EXPECT_EQ(p, DrawStuff::LH_YUP(DrawStuff::LH_YUP(p)));
    EXPECT_EQ(Vector3(0, 90, 0), DrawStuff::Euler({0, 0, 0}));
    // Both expected values fit (-second, 90 - first, third): 30, 20, 5 gives -20, 90 - 30 = 60, 5.
    EXPECT_EQ(Vector3(-20, 60, 5), DrawStuff::Euler({30, 20, 5}));
}

TEST_F(DrawStuffTest, TheGroundRepeatsItsTexturePerUnitAndFacesUp) {
    auto mesh = DrawStuff::CreateTerrainMesh(*editor);
    EXPECT_EQ(engine::Vector2(500, -500), mesh->uv()[1]);
    for (const Vector3& n : mesh->normals()) EXPECT_EQ(Vector3(0, 1, 0), n);
}

TEST_F(DrawStuffTest, AStoredMeshThatIsDamagedIsRefused) {
    engine::LogCapture log;
    auto mesh = DrawStuff::CreateOneTriangle(*editor);
    std::string text = mesh->Store();
    // The undamaged text must load, so that the refusals below come from the damage.
    EXPECT_NE(nullptr, GVMesh::Restore(text));
    // In turn: a text cut in half, a lone header line, and a text whose last line is replaced. The
    // search for the line break starts before the final one, so it finds where the last line
    // begins. Index 7 lies beyond the triangle's three vertices.
    const std::string damaged[] = {text.substr(0, text.size() / 2), "GVMesh 2\n",
                                   text.substr(0, text.rfind('\n', text.size() - 2)) + "\n3 0 1 7\n"};
    for (const auto& bad : damaged) EXPECT_EQ(nullptr, GVMesh::Restore(bad)) << bad;
    EXPECT_TRUE(log.Contains("Stored mesh is not readable"));
}

}  // namespace
