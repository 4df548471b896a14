/*
 * Builds small meshes into GVTrimeshData assets and checks the cell tree, the queries on it and
 * its stored text form. MeshOf, GridCorners and Build produce the assets; Query and
 * ExpectInvariants read them back. The tree starts at cells[0], large triangles stay near the root
 * and small ones sink to deeper cells, and cellsDictionary maps a cell's address to its place in
 * the list. CreateFromMesh reads the asset's settings, so they are set before it runs. The later
 * tests send an asset through Store and Restore, then through a file written by one editor and
 * read by another.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "physics/collision/GVTrimeshData.h"
#include "physics/dynamics/GVFolderUtilsEditor.h"

using engine::Bounds;
using engine::Vector3;
using GV::GVTrimeshData;

namespace {

// Progress calls as the editor sees them; nothing is stored.
class RecordingEditor : public GV::IGVUtilsEditor {
public:
    // One entry per progress call, so the size is also the number of calls.
    std::vector<std::string> infos;
    std::string title;
    // Starts outside 0..1, so a build that reported nothing cannot be taken for one that reported
    // 0.
    float lastProgress = -1;
    int clears = 0;

    void DisplayProgressBar(std::string_view t, std::string_view info, float progress) override {
        title = t;
        infos.emplace_back(info);
        lastProgress = progress;
    }
    void ClearProgressBar() override { ++clears; }

protected:
    std::shared_ptr<void> LoadAssetAtPath(std::string_view, std::type_index) override { return nullptr; }
    void SetDirty(const AssetRef&) override {}
    void CreateAsset(const AssetRef&, std::string_view) override {}
};

// Triangles with their own three vertices each, as a list of corner triples.
std::shared_ptr<engine::Mesh> MeshOf(const std::vector<std::array<Vector3, 3>>& corners) {
    auto mesh = std::make_shared<engine::Mesh>();
    // The stored text refers to the mesh by this name, and the resolver passed to Restore looks
    // for it.
    mesh->name = "floor";
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (const auto& t : corners)
        for (const Vector3& v : t) {
            // The index is taken before the push, so triangle t owns the vertices 3t, 3t + 1 and
            // 3t + 2.
            indices.push_back(static_cast<int>(vertices.size()));
            vertices.push_back(v);
        }
    mesh->setVertices(vertices);
    mesh->setTriangles(indices);
    return mesh;
}

// A 4 x 4 grid of unit squares on y = 0, two triangles each (32 triangles of level 2), and one triangle spanning the
// whole grid (level 0).
std::vector<std::array<Vector3, 3>> GridCorners() {
    std::vector<std::array<Vector3, 3>> corners;
    // Square (x, z) gets the triangles 2 * (4x + z) and the one after. So (1, 1) holds 10 and 11,
    // (3, 3) holds 30 and 31, and the spanning triangle pushed last is 32. The tests below use
    // these numbers.
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 4; ++z) {
            const float fx = static_cast<float>(x), fz = static_cast<float>(z);
            corners.push_back({Vector3(fx, 0, fz), Vector3(fx, 0, fz + 1), Vector3(fx + 1, 0, fz)});
            corners.push_back({Vector3(fx + 1, 0, fz), Vector3(fx, 0, fz + 1), Vector3(fx + 1, 0, fz + 1)});
        }
    corners.push_back({Vector3(0, 0, 0), Vector3(0, 0, 4), Vector3(4, 0, 0)});
    return corners;
}

std::shared_ptr<GVTrimeshData> Build(const std::vector<std::array<Vector3, 3>>& corners, uint32_t maxLevel = 6) {
    auto data = std::make_shared<GVTrimeshData>();
    data->mesh = MeshOf(corners);
    // Must be set before CreateFromMesh, which shapes the tree by it.
    data->maxLevel = maxLevel;
    RecordingEditor editor;
    data->CreateFromMesh(editor);
    return data;
}

// Returns a copy. GetTouchedPrimitives hands out one list per asset and overwrites it, so a result
// that has to outlive the next query on that asset must be copied.
std::vector<int32_t> Query(GVTrimeshData& data, Vector3 min, Vector3 max) {
    Bounds b;
    b.SetMinMax(min, max);
    return data.GetTouchedPrimitives(b);
}

// Checks what a query relies on: the root is cell 0 with address 0, the dictionary finds a cell's
// own index by its address, and a child is one level below its parent. A failed ASSERT leaves this
// helper only; the calling test goes on.
void ExpectInvariants(const GVTrimeshData& data) {
    ASSERT_FALSE(data.cells.empty());
    EXPECT_EQ(0u, data.cells[0].address);
    EXPECT_EQ(data.cells.size(), data.cellsDictionary.size());
    // A set, because a triangle may be stored in several cells and should count once.
    std::set<int32_t> stored;
    for (size_t p = 0; p < data.cells.size(); ++p) {
        const auto& cell = data.cells[p];
        EXPECT_EQ(static_cast<int32_t>(p), data.cellsDictionary.at(cell.address));
        // With maxLevel 0 the root still exists, so the bound is at least 1.
        EXPECT_LT(cell.level, std::max(1u, data.maxLevel));
        stored.insert(cell.triangles.begin(), cell.triangles.end());
        for (int32_t c : cell.childrenIndices) {
            const auto& child = data.cells[c];
            EXPECT_EQ(cell.level + 1, child.level);
            // Integer division: a cell is halved along each axis, so children with X = 2 and 3
            // both belong to the parent with X = 1.
            EXPECT_EQ(cell.X, child.X / 2);
            EXPECT_EQ(cell.Y, child.Y / 2);
            EXPECT_EQ(cell.Z, child.Z / 2);
        }
    }
    EXPECT_EQ(data.triangles.size(), stored.size()) << "every triangle sits in some cell";
}

TEST(TrimeshDataTest, BuildingPlacesTrianglesByLevelAndReportsProgress) {
    auto data = std::make_shared<GVTrimeshData>();
    data->mesh = MeshOf(GridCorners());
    RecordingEditor editor;
    engine::LogCapture log;
    data->CreateFromMesh(editor);
    EXPECT_TRUE(log.Contains("indices 33"));
    EXPECT_EQ("Create From Mesh", editor.title);
    // One call with an empty text before the loop, then one per triangle: 1 + 33.
    ASSERT_EQ(34u, editor.infos.size());
    EXPECT_EQ("", editor.infos[0]);
    EXPECT_EQ("Processing triangle 32/33", editor.infos.back());
    // The progress is the triangle's index over the count, so the last report stays below 1;
    // ClearProgressBar ends the display.
    EXPECT_FLOAT_EQ(32.0f / 33.0f, editor.lastProgress);
    EXPECT_EQ(1, editor.clears);

    EXPECT_EQ(Vector3(0, 0, 0), data->meshMin);
    EXPECT_EQ(Vector3(4, 0, 4), data->meshMax);
    EXPECT_EQ(Vector3(4, 0, 4), data->size);
    EXPECT_EQ(33u, data->triangleIDs.size());
    EXPECT_EQ(32, data->triangleIDs[32]);
    // A small triangle is 1 wide in a mesh 4 wide: 4 halved twice is 1, hence level 2.
    EXPECT_EQ(2, data->triangles[0].level);
    EXPECT_EQ(0, data->triangles[32].level) << "as large as the mesh";
    EXPECT_EQ(std::vector<int32_t>{32}, data->cells[0].triangles);
    ExpectInvariants(*data);
    // The default limit would allow deeper cells, but none are made below the level the triangles
    // need.
    for (const auto& cell : data->cells) EXPECT_LE(cell.level, 2u);

    // Cell geometry: a level-2 cell at (1, 0, 2), enlarged by `small`.
    const auto& cell = data->cells[data->cellsDictionary.at(GVTrimeshData::Cell::getAddress(2, 1, 0, 2))];
    // The mesh size (4, 0, 4) over 2² cells per axis. In y the size is 0, so only the enlargement
    // gives the cell any thickness.
    EXPECT_EQ(Vector3(1, 0, 1), cell.size);
    EXPECT_EQ(Vector3(1 - 1e-4f, -1e-4f, 2 - 1e-4f), cell.cellMin);
    EXPECT_EQ(Vector3(2 + 1e-4f, 1e-4f, 3 + 1e-4f), cell.cellMax);
    // Position over cells per axis, times 255: x gives 1/4 * 255 = 63.75, cut to 63, and z gives
    // 2/4 * 255 = 127.5, cut to 127.
    EXPECT_EQ((engine::Color32{63, 0, 127, 255}), cell.color) << "channels truncated, not rounded";

    // Three unshared vertices per triangle: each triangle shows the colour of the cell that stored it last.
    const std::vector<engine::Color>& colors = data->mesh->colors();
    ASSERT_EQ(99u, colors.size());
    for (int t = 0; t < 33; ++t)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(static_cast<engine::Color>(data->triangles[t].color), colors[3 * t + k]) << t;
    // Triangle 32 owns the vertices from 3 * 32 = 96 on.
    EXPECT_EQ(static_cast<engine::Color>(data->cells[0].color), colors[96]) << "the root's triangle";
}

TEST(TrimeshDataTest, SharedVerticesTakeTheColourOfTheirLastTriangleAndColouringCanBeOff) {
    auto mesh = std::make_shared<engine::Mesh>();
    // The fifth vertex is in no triangle and should keep plain white. Vertices 1 and 2 are in both
    // triangles, so the later one decides their colour.
    mesh->setVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {5, 5, 5}});
    mesh->setTriangles({0, 1, 2, 2, 1, 3});
    GVTrimeshData data;
    data.mesh = mesh;
    RecordingEditor editor;
    data.CreateFromMesh(editor);
    ASSERT_EQ(5u, mesh->colors().size());
    EXPECT_EQ(static_cast<engine::Color>(data.triangles[1].color), mesh->colors()[1]);
    EXPECT_EQ(engine::Color(1, 1, 1, 1), mesh->colors()[4]) << "a vertex of no triangle";

    auto plain = std::make_shared<engine::Mesh>();
    // Copies the geometry but not the colours, so a colour found on this mesh could only come from
    // the second build.
    plain->setVertices(mesh->vertices());
    plain->setTriangles(mesh->triangles());
    GVTrimeshData uncoloured;
    uncoloured.mesh = plain;
    uncoloured.modifyMeshColor = false;
    uncoloured.CreateFromMesh(editor);
    EXPECT_TRUE(plain->colors().empty());
}

TEST(TrimeshDataTest, QueriesReturnTheRootAndTheOverlappedCellsOnce) {
    auto data = Build(GridCorners());
    // The square x 1..2, z 1..2 holds triangles 10 and 11; the triangles of its eight neighbours touch its cell.
    std::vector<int32_t> inner = Query(*data, {1.2f, -1, 1.2f}, {1.8f, 1, 1.8f});
    EXPECT_EQ(32, inner[0]) << "the root's triangles come first";
    std::set<int32_t> unique(inner.begin(), inner.end());
    EXPECT_EQ(unique.size(), inner.size()) << "a triangle stored in several cells is listed once";
    EXPECT_TRUE(unique.count(10) && unique.count(11));
    EXPECT_FALSE(unique.count(30)) << "square (3, 3) lies two cells away";

    // The root's triangles are returned without testing the root's box, so even a far query is not
    // empty.
    EXPECT_EQ(std::vector<int32_t>{32}, Query(*data, {10, 10, 10}, {11, 11, 11})) << "far away: the root only";
    // Touching the enlarged box of cell (3, 0, 3) exactly counts as overlapping.
    const std::vector<int32_t> touching = Query(*data, {4 + 1e-4f, -1, 4 + 1e-4f}, {5, 1, 5});
    EXPECT_NE(touching.end(), std::find(touching.begin(), touching.end(), 31));

    const std::vector<int32_t>& first = data->GetTouchedPrimitives(Bounds({1.5f, 0, 1.5f}, {0.2f, 1, 0.2f}));
    // Overwrites the list that first refers to, so first now has one entry, the root's triangle,
    // instead of the cell's.
    const std::vector<int32_t>& second = data->GetTouchedPrimitives(Bounds({9, 9, 9}, {1, 1, 1}));
    EXPECT_EQ(&first, &second) << "one result list per asset, overwritten by the next query";
    EXPECT_EQ(1u, first.size());
}

TEST(TrimeshDataTest, LevelLimitsAndDegenerateMeshes) {
    // Limits 0 and 1 both leave the root alone, and any query then returns all triangles.
    for (uint32_t maxLevel : {0u, 1u}) {
        auto flat = Build(GridCorners(), maxLevel);
        ASSERT_EQ(1u, flat->cells.size()) << maxLevel;
        std::vector<int32_t> all(33);
        for (int i = 0; i < 33; ++i) all[i] = i;
        EXPECT_EQ(all, Query(*flat, {10, 10, 10}, {11, 11, 11})) << "every triangle in index order";
    }

    // A degenerate triangle has a huge level and still stops at level maxLevel - 1.
    auto corners = GridCorners();
    // Three equal corners give a triangle of size 0, for which no amount of halving makes a cell
    // small enough; only maxLevel stops the descent.
    corners.push_back({Vector3(0.5f, 0, 0.5f), Vector3(0.5f, 0, 0.5f), Vector3(0.5f, 0, 0.5f)});
    auto deep = Build(corners, 6);
    EXPECT_GT(deep->triangles[33].level, 100);
    uint32_t deepest = 0;
    for (const auto& cell : deep->cells) {
        deepest = std::max(deepest, cell.level);
        if (std::find(cell.triangles.begin(), cell.triangles.end(), 33) != cell.triangles.end()) {
            // Level maxLevel - 1 = 5: the triangle sits in the deepest cells and in none on the
            // way down.
            EXPECT_EQ(5u, cell.level);
        }
    }
    EXPECT_EQ(5u, deepest);
    ExpectInvariants(*deep);

    // More levels than the 8-bit coordinates hold are held to nine.
    auto held = Build(corners, 20);
    for (const auto& cell : held->cells) EXPECT_LE(cell.level, 8u);
    ExpectInvariants(*held);

    // A mesh without triangles still gets its root, so a query finds an empty list and not an
    // unbuilt asset.
    auto empty = Build({});
    ASSERT_EQ(1u, empty->cells.size());
    EXPECT_TRUE(empty->cells[0].triangles.empty());
    EXPECT_TRUE(Query(*empty, {0, 0, 0}, {1, 1, 1}).empty());

    engine::LogCapture log;
    GVTrimeshData unbuilt;
    EXPECT_TRUE(unbuilt.GetTouchedPrimitives(Bounds()).empty());
    EXPECT_TRUE(log.Contains("before it was built"));
}

TEST(TrimeshDataTest, TheStoredFormKeepsEveryFieldExactly) {
    auto corners = GridCorners();
    // Values that a careless text form would change: 1/3 needs all its digits, -0.0 has a sign
    // that == does not see, and 1e-38 is below the smallest normal float.
    corners.push_back({Vector3(0.1f, 1.0f / 3, -0.0f), Vector3(1e-38f, 2.5e-7f, 3.14159274f),
                       Vector3(123456.789f, -0.3f, 7)});
    auto data = Build(corners);
    // Differs from the 0.0001 of the build, so a value that was not stored could not pass for a
    // restored one.
    data->small = 0.000123f;
    const std::string text = data->Store();
    auto mesh = data->mesh;
    // The text holds the mesh's name, not the mesh, so the caller supplies the object.
    auto loaded = GVTrimeshData::Restore(text, [&](const std::string& name) { return name == "floor" ? mesh : nullptr; });
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(text, loaded->Store());
    EXPECT_EQ(mesh, loaded->mesh);
    ASSERT_EQ(data->vertices.size(), loaded->vertices.size());
    for (size_t i = 0; i < data->vertices.size(); ++i) {
        // The bits are compared because 0.0 == -0.0 would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(data->vertices[i].x), std::bit_cast<uint32_t>(loaded->vertices[i].x));
        EXPECT_EQ(std::bit_cast<uint32_t>(data->vertices[i].z), std::bit_cast<uint32_t>(loaded->vertices[i].z));
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(0.000123f), std::bit_cast<uint32_t>(loaded->small));
    // Loading rebuilds what is not stored: the same map, levels and boxes as after the build.
    EXPECT_EQ(data->cellsDictionary, loaded->cellsDictionary);
    for (size_t i = 0; i < data->triangles.size(); ++i) {
        EXPECT_EQ(data->triangles[i].level, loaded->triangles[i].level);
        EXPECT_EQ(data->triangles[i].max, loaded->triangles[i].max);
    }
    // Runs a second time on the loaded asset, which must replace the map rather than add to it.
    loaded->OnAfterDeserialize();
    EXPECT_EQ(data->cellsDictionary, loaded->cellsDictionary);
    EXPECT_EQ(Query(*data, {1, -1, 1}, {2, 1, 3}), Query(*loaded, {1, -1, 1}, {2, 1, 3}));
    EXPECT_EQ(nullptr, GVTrimeshData::Restore(text)->mesh) << "no resolver: the reference stays empty";
}

TEST(TrimeshDataTest, DamagedStoredAssetsAreRefused) {
    auto data = Build(GridCorners());
    const std::string text = data->Store();
    // Changes the first match in a copy of the good text. If the pattern is gone, the check names
    // it before replace throws on the invalid position.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = text;
        const size_t at = s.find(from);
        EXPECT_NE(std::string::npos, at) << from;
        return s.replace(at, from.size(), to);
    };
    // Covers empty and cut-off text, an index past the vertices, counts too high or too low, a
    // word in place of a number, a surplus value on a line and text after the end.
    const std::string cases[] = {
        "",
        "GVTrimeshData",
        text.substr(0, text.size() / 2),
        replaced("triangles 33\n - 0 1 2 0", "triangles 33\n - 0 1 99 0"),  // a vertex that does not exist
        replaced("triangles 33", "triangles 99999999"),
        replaced("vertices 99", "vertices 98"),
        replaced("cells ", "cells 1000000000 "),
        replaced("maxLevel 6", "maxLevel six"),
        replaced("\nsmall", " 7\nsmall"),
        text + "extra",
    };
    for (const std::string& bad : cases) {
        // A new capture per case, so a message from an earlier case cannot satisfy the check.
        engine::LogCapture log;
        EXPECT_EQ(nullptr, GVTrimeshData::Restore(bad)) << bad.substr(0, 80);
        EXPECT_TRUE(log.Contains("Could not read GVTrimeshData"));
    }
    // A child that is not one level deeper, or a repeated address, would make queries loop or lie.
    auto looped = Build(GridCorners());
    // Cell 0 is the root, above cell 1, so this link closes a cycle.
    looped->cells[1].childrenIndices.push_back(0);
    EXPECT_EQ(nullptr, GVTrimeshData::Restore(looped->Store()));
    auto repeated = Build(GridCorners());
    // Two cells with one address would share a single dictionary entry, and one of them could not
    // be looked up.
    repeated->cells[2].address = repeated->cells[1].address;
    EXPECT_EQ(nullptr, GVTrimeshData::Restore(repeated->Store()));
}

TEST(TrimeshDataTest, TheEditorStoresAndLoadsTheAssetInAFile) {
    namespace fs = std::filesystem;
    // The process id keeps runs going on at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("gv-trimesh-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    auto data = Build(GridCorners());
    {
        // This editor is gone at the end of the block, so the one made afterwards has to read the
        // file and cannot hand back the object from memory.
        GV::GVFolderUtilsEditor editor(root);
        // Each editor needs the type registered before it stores or loads such an asset. No
        // resolver is given here, as this editor only writes.
        GVTrimeshData::RegisterAssetType(editor);
        editor.CreateAsset(data, "assets/Gravelin/floor.asset");
    }
    GV::GVFolderUtilsEditor reopened(root);
    GVTrimeshData::RegisterAssetType(reopened, [&](const std::string&) { return data->mesh; });
    auto loaded = reopened.LoadAssetAtPath<GVTrimeshData>("assets/Gravelin/floor.asset");
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(data->Store(), loaded->Store());
    EXPECT_EQ(Query(*data, {0, -1, 0}, {1, 1, 1}), Query(*loaded, {0, -1, 0}, {1, 1, 1}));
    fs::remove_all(root);
}

}  // namespace
