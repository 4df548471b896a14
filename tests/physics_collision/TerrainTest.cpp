/*
 * Checks height-map terrain at two levels. The first fixture calls the terrain asset and its
 * collider directly: heights read off the cell triangles, mesh chunks built from an image, cell
 * ranges, contact tags, and saving and loading in a temporary folder. The second places a terrain
 * in a running world and lets boxes, balls and wheels rest or roll on it. Both build their terrain
 * through the same helpers, which store one height per node row by row, x running fastest, so node
 * (x, z) sits at index x + z * width.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVPlaneCollider.h"
#include "physics/collision/GVSphereCollider.h"
#include "physics/collision/GVTerrainCollider.h"
#include "physics/collision/GVTrimeshCollider.h"
#include "physics/collision/GVWheelCollider.h"
#include "physics/dynamics/GVCollision.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVFolderUtilsEditor.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/dynamics/GVSurfaceParameters.h"

namespace fs = std::filesystem;
using engine::Bounds;
using engine::Color;
using engine::SceneObject;
using engine::Quaternion;
using engine::Vector3;
using namespace GV;

namespace {

// An image whose grey level at pixel (x, z) is height(x, z).
template <class F>
std::shared_ptr<engine::Texture2D> Image(int w, int v, F height) {
    std::vector<Color> pixels;
    for (int z = 0; z < v; ++z)
        for (int x = 0; x < w; ++x) {
            // Three equal channels, so the average taken when heights are built gives back the
            // same grey level.
            const float g = height(x, z);
            pixels.emplace_back(g, g, g, 1);
        }
    // A float format, so heights are not rounded to a few grey steps.
    auto image = std::make_shared<engine::Texture2D>(w, v, engine::TextureFormat::RGBAFloat, false);
    image->name = "heights";
    image->SetPixels(pixels);
    return image;
}

// A terrain asset of w x v nodes one unit apart with the given heights, as the builder makes it.
template <class F>
std::shared_ptr<GVTerrainData> Terrain(int w, int v, F height) {
    auto data = std::make_shared<GVTerrainData>();
    data->heightMap = Image(w, v, height);
    // Node spacing is length over pixel width, so a length of w agrees with the nodeLength of 1
    // set below.
    data->length = static_cast<float>(w);
    data->heights.clear();
    // Fills the heights directly, without CreateFromTexture, so no vertical scale is applied and
    // no mesh is made.
    for (int z = 0; z < v; ++z)
        for (int x = 0; x < w; ++x) data->heights.push_back(height(x, z));
    data->nodeLength = 1;
    return data;
}

class TerrainTest : public ::testing::Test {
protected:
    // Handed to Collide. Tests that look for new hits clear it first, so that index 0 belongs to
    // the latest call.
    std::vector<GVContactGeom> contacts;
    // The process id keeps test runs side by side from sharing a folder.
    fs::path root = fs::temp_directory_path() / ("gv-terrain-" + std::to_string(::getpid()));

    void SetUp() override {
        engine::Runtime::Reset();
        engine::Log::SetEcho(false);
        // A folder left by an earlier process with the same id is removed before the new one is
        // made.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        engine::Runtime::Reset();
        fs::remove_all(root);
    }
    // The data may be null, which gives a collider without terrain. It is set after the component
    // is added.
    GVTerrainCollider* Collider(std::shared_ptr<GVTerrainData> data, Vector3 position = {}) {
        auto* go = SceneObject::Create("Terrain");
        go->transform()->setPosition(position);
        auto* terrain = go->AddComponent<GVTerrainCollider>();
        terrain->terrainData = std::move(data);
        return terrain;
    }
    template <class T>
    T* Make(Vector3 position) {
        auto* go = SceneObject::Create("Collider");
        go->transform()->setPosition(position);
        return go->AddComponent<T>();
    }
    // Sets the radius on the engine collider itself, since these tests call Collide directly.
    GVSphereCollider* Sphere(Vector3 position, float radius) {
        auto* s = Make<GVSphereCollider>(position);
        s->radius = radius;
        return s;
    }
};

TEST_F(TerrainTest, HeightsAreInterpolatedOnTheCellTriangles) {
    // h = x + 10 z at the nodes, and a bump at node (1, 1).
    auto data = Terrain(3, 3, [](int x, int z) { return x + 10.0f * z + (x == 1 && z == 1 ? 5.0f : 0.0f); });
    // Positions are now twice the node numbers. The integer overload of GetHeight takes nodes and
    // the float one takes positions, so the argument types matter below.
    data->nodeLength = 2;
    // Node (1, 2): 1 + 10 * 2 = 21.
    EXPECT_FLOAT_EQ(21, data->GetHeight(1, 2));
    EXPECT_FLOAT_EQ(0.5f, data->GetHeight(1.0f, 0.0f)) << "halfway along the first edge";
    // Position (2, 2) is node (1, 1): 1 + 10 + 5 for the bump.
    EXPECT_FLOAT_EQ(16, data->GetHeight(2.0f, 2.0f)) << "on a node";
    // On the diagonal of cell (0, 0) (fx + fz = 1) the right triangle is used, and the left one agrees there.
    const float fx = 0.25f, fz = 0.75f;
    const float h00 = data->GetHeight(0, 0), h10 = data->GetHeight(1, 0), h01 = data->GetHeight(0, 1);
    // The left triangle's formula at position (0.5, 1.5): 0 + 0.25 * 1 + 0.75 * 10 = 7.75.
    EXPECT_FLOAT_EQ(h00 + fx * (h10 - h00) + fz * (h01 - h00), data->GetHeight(fx * 2, fz * 2));
    // The second point lies just inside the left triangle, so a jump across the diagonal would
    // show here.
    EXPECT_NEAR(data->GetHeight(0.5f, 1.5f), data->GetHeight(0.5f, 1.5f - 1e-6f), 1e-4f);
    // Right triangle: nodes (1, 0), (0, 1), (1, 1) of cell (0, 0).
    EXPECT_FLOAT_EQ(16 + (1 - 0.75f) * (1 - 16) + (1 - 0.75f) * (10 - 16), data->GetHeight(1.5f, 1.5f));
    // Position (4, 4) is the last node, of height 22, and positions further out get that same
    // height.
    EXPECT_FLOAT_EQ(data->GetHeight(4.0f, 4.0f), data->GetHeight(9.0f, 9.0f)) << "beyond the grid: its border";
    EXPECT_FLOAT_EQ(data->GetHeight(2, 2), data->GetHeight(7, 9)) << "node indices held to the grid";
}

TEST_F(TerrainTest, TheImageBuildsHeightsAndSmoothChunks) {
    GVFolderUtilsEditor editor(root);
    auto data = std::make_shared<GVTerrainData>();
    data->CreateFromTexture(true, editor);
    EXPECT_TRUE(data->heights.empty()) << "no image: nothing";

    data->heightMap = Image(256, 300, [](int x, int z) { return (x + z) % 7 / 7.0f; });
    data->verticalScale = 3;
    data->CreateFromTexture(true, editor);
    ASSERT_EQ(256u * 300u, data->heights.size());
    const std::vector<Color> pixels = data->heightMap->GetPixels();
    // Node (5, 7), with a grey level of (5 + 7) % 7 / 7 = 5/7.
    const Color p = pixels[5 + 7 * 256];
    // The average of the three channels times the vertical scale of 3: 5/7 becomes about 2.143.
    EXPECT_FLOAT_EQ(((p.r + p.g + p.b) * 3) / 3, data->heights[5 + 7 * 256]);
    // The default length of 512 spread over 256 pixels.
    EXPECT_FLOAT_EQ(2, data->nodeLength);
    auto chunk0 = editor.LoadAssetAtPath<engine::Mesh>("Assets/Gravelin/terrain/terrainMesh000.asset");
    auto chunk1 = editor.LoadAssetAtPath<engine::Mesh>("Assets/Gravelin/terrain/terrainMesh001.asset");
    ASSERT_TRUE(chunk0 && chunk1);
    EXPECT_EQ(nullptr, editor.LoadAssetAtPath<engine::Mesh>("Assets/Gravelin/terrain/terrainMesh002.asset"));
    // 253 rows of 256 make 64,768 vertices. One more row would make 65,024, above the 65,000 that
    // two rows of the widest accepted image come to.
    EXPECT_EQ(253 * 256, chunk0->vertexCount()) << "rows 0 to 252";
    // Row 252 belongs to both chunks, so 253 + 48 = 301 rows are stored for an image of 300.
    // Without the shared row there would be a gap between the meshes.
    EXPECT_EQ(48 * 256, chunk1->vertexCount()) << "rows 252 to 299";
    // 253 rows of nodes enclose 252 rows of cells, each with 255 cells of two triangles.
    EXPECT_EQ(252u * 255u * 6u, chunk0->triangles().size());
    // Vertices are given in the terrain's own coordinates, not from the start of their chunk: z is
    // 252 * 2 = 504.
    EXPECT_TRUE(chunk1->vertices()[0] == Vector3(0, data->GetHeight(0, 252), 252 * 2.0f)) << "the shared row";
    const std::vector<int>& t = chunk0->triangles();
    // Indices 0, 1, 256 and 257 are nodes (0, 0), (1, 0), (0, 1) and (1, 1). Both triangles share
    // the edge from 1 to 256, the same diagonal that GetHeight splits the cell on.
    EXPECT_EQ((std::vector<int>{256, 1, 0, 257, 1, 256}), std::vector<int>(t.begin(), t.begin() + 6));

    // A smaller image later: chunk 1 is emptied, chunk 0 updated in place.
    data->heightMap = Image(256, 100, [](int, int) { return 0.5f; });
    data->CreateFromTexture(true, editor);
    // The same object as before, so whatever already refers to the mesh sees the new shape.
    EXPECT_EQ(chunk0, editor.LoadAssetAtPath<engine::Mesh>("Assets/Gravelin/terrain/terrainMesh000.asset"));
    EXPECT_EQ(100 * 256, chunk0->vertexCount());
    EXPECT_EQ(0, chunk1->vertexCount());
    EXPECT_TRUE(chunk1->triangles().empty());
}

TEST_F(TerrainTest, FlatChunksHaveSixVerticesACell) {
    GVFolderUtilsEditor editor(root);
    auto data = std::make_shared<GVTerrainData>();
    data->heightMap = Image(101, 101, [](int x, int) { return x / 100.0f; });
    data->CreateFromTexture(false, editor);
    auto chunk = editor.LoadAssetAtPath<engine::Mesh>("Assets/Gravelin/terrain/terrainMesh000.asset");
    ASSERT_NE(nullptr, chunk);
    // 100 x 100 cells with 6 vertices each, none shared between triangles; that still fits one
    // chunk.
    EXPECT_EQ(60000, chunk->vertexCount());
    EXPECT_EQ(nullptr, editor.LoadAssetAtPath<engine::Mesh>("Assets/Gravelin/terrain/terrainMesh001.asset"));
    // The length is divided by the number of pixels, not by the 100 cells between them.
    const float L = 512.0f / 101;
    EXPECT_TRUE(chunk->vertices()[0] == Vector3(0, 0, L)) << "node (0, 1) first";
    EXPECT_TRUE(chunk->vertices()[1] == Vector3(L, data->GetHeight(1, 0), 0));

    engine::LogCapture log;
    // Two rows of 32,501 would be 65,002 vertices. A chunk needs at least two rows to hold any
    // cell, so it cannot be split further.
    data->heightMap = Image(32501, 2, [](int, int) { return 0.0f; });
    data->CreateFromTexture(true, editor);
    EXPECT_TRUE(log.Contains("at most 32500 pixels wide")) << "too wide for two rows a chunk: refused, no endless loop";
    // The heights are filled in although the meshes are refused.
    EXPECT_EQ(32501u * 2u, data->heights.size());
}

TEST_F(TerrainTest, CellRangesAndTheDeepContact) {
    auto* terrain = Collider(Terrain(10, 10, [](int, int) { return 1.0f; }));
    Bounds bounds;
    int nMinX, nMaxX, nMinZ, nMaxZ;
    // A box whose minimum lies exactly on a node line starts at that cell; a maximum on one takes the next too.
    auto* box = Make<GVBoxCollider>({3, 1.5f, 4.5f});
    // The box now spans x from 2 to 4 and z from 4 to 5, so all four sides lie on node lines. The
    // ends come out as 5 and 6, one past those lines.
    box->size = {2, 1, 1};
    terrain->getMinMax(box, bounds, nMinX, nMaxX, nMinZ, nMaxZ);
    EXPECT_EQ(2, nMinX);
    EXPECT_EQ(5, nMaxX);
    EXPECT_EQ(4, nMinZ);
    EXPECT_EQ(6, nMaxZ);
    // Spans x from -6 to -4, wholly outside the ten nodes.
    box->transform()->setPosition({-5, 1, 20});
    terrain->getMinMax(box, bounds, nMinX, nMaxX, nMinZ, nMaxZ);
    EXPECT_EQ(nMinX, nMaxX) << "beyond the grid: no cells";
    EXPECT_EQ(0, terrain->Collide(box, contacts));

    // A sunken sphere: one contact at its centre, no triangle tested.
    for (const auto& [y, depth] : {std::pair{0.8f, 0.2f}, std::pair{-3.0f, 1.0f}}) {
        contacts.clear();
        // The ground is at height 1, so both centres lie below it, by 0.2 and by 4.
        auto* sphere = Sphere({4.3f, y, 4.6f}, 0.5f);
        ASSERT_EQ(1, terrain->Collide(sphere, contacts));
        EXPECT_TRUE(contacts[0].pos == Vector3(4.3f, y, 4.6f));
        EXPECT_TRUE(contacts[0].normal == Vector3(0, -1, 0));
        // The second sphere is 4 below the ground, but its depth is held to its own height of 2 *
        // 0.5 = 1.
        EXPECT_NEAR(depth, contacts[0].depth, 1e-5f) << "the height difference, or the bounds' full height";
        // Two zeros set this contact apart from those of the cell triangles, which carry -1 as
        // side2.
        EXPECT_EQ(0, contacts[0].side1);
        EXPECT_EQ(0, contacts[0].side2);
    }
}

TEST_F(TerrainTest, PairsTagContactsWithTheCellTriangle) {
    auto* terrain = Collider(Terrain(6, 6, [](int, int) { return 0.0f; }), {0, 1, 0});
    // The collider's position lifts the ground to y = 1, so the sphere dips in by 0.45 - 0.4 =
    // 0.05. It cuts the ground in a circle of radius 0.21, while the nearest cell edge is 0.3 away
    // and the diagonal 0.28, so a single triangle is hit.
    auto* sphere = Sphere({2.3f, 1.4f, 2.3f}, 0.45f);
    ASSERT_EQ(1, terrain->Collide(sphere, contacts)) << "clear of the cell's edges";
    EXPECT_NEAR(0.05f, contacts[0].depth, 1e-5f);
    EXPECT_EQ(0, contacts[0].side1) << "fx + fz < 1: the left triangle";
    EXPECT_EQ(-1, contacts[0].side2);

    // A box across the diagonal of cell (2, 2): contacts from both triangles.
    contacts.clear();
    auto* box = Make<GVBoxCollider>({2.5f, 1.45f, 2.5f});
    // The underside is at 1.45 - 0.5 = 0.95, again 0.05 deep. In x and z the box covers 2.25 to
    // 2.75, centred on the diagonal.
    box->size = {0.5f, 1, 0.5f};
    const int n = terrain->Collide(box, contacts);
    ASSERT_GE(n, 4);
    bool left = false, right = false;
    for (const GVContactGeom& c : contacts) {
        EXPECT_NEAR(0.05f, c.depth, 1e-5f);
        EXPECT_EQ(-1, c.side2);
        const float fx = c.pos.x - 2, fz = c.pos.z - 2;
        // Contacts within 1e-4 of the diagonal are left out, since either triangle may have
        // produced them.
        if (fx + fz < 1 - 1e-4f) {
            EXPECT_EQ(0, c.side1);
            left = true;
        }
        if (fx + fz > 1 + 1e-4f) {
            EXPECT_EQ(1, c.side1);
            right = true;
        }
    }
    // Without this the loop would also pass if all the points came from one triangle.
    EXPECT_TRUE(left && right);

    // The terrain turns down planes, triangle meshes and other terrains.
    EXPECT_FALSE(terrain->CanHandleCollision(Make<GVPlaneCollider>({})));
    EXPECT_FALSE(terrain->CanHandleCollision(Make<GVTrimeshCollider>({})));
    EXPECT_FALSE(terrain->CanHandleCollision(Collider(Terrain(2, 2, [](int, int) { return 0.0f; }))));
}

TEST_F(TerrainTest, AWheelOnTheTerrainTestsEachSharedEdgeOnce) {
    auto* terrain = Collider(Terrain(6, 6, [](int, int) { return 0.0f; }));
    auto* go = SceneObject::Create("Wheel");
    go->transform()->setPosition({2.3f, 0.55f, 2.4f});
    go->AddComponent<engine::SphereCollider>()->setRadius(0.6f);
    auto* wheel = go->AddComponent<GVWheelCollider>();
    ASSERT_EQ(1, terrain->Collide(wheel, contacts));
    EXPECT_EQ(10, contacts[0].side1);
    // The outer radius of 0.6 with the centre at 0.55 leaves 0.05 below the ground.
    EXPECT_NEAR(0.05f, contacts[0].depth, 1e-5f);
    // Cells 1..3 in x and z: 9 cells, 16 nodes, 33 distinct edges.
    EXPECT_EQ(33u, GVWheelCollider::s_collidedSegments.size());
}

TEST_F(TerrainTest, ScaleMissingDataAndTheStoredForm) {
    // The two scales lie on either side of the tolerance: off by 2e-6 is reported, off by 5e-7 is
    // not.
    for (const auto& [scale, logged] : {std::pair{Vector3(1, 1.000002f, 1), true}, {Vector3(1, 1.0000005f, 1), false}}) {
        engine::LogCapture log;
        auto* terrain = Collider(Terrain(2, 2, [](int, int) { return 0.0f; }));
        terrain->BakeScale(scale);
        terrain->InitAfterResetScales();
        EXPECT_EQ(logged, log.Contains("Terrain Has Scale"));
    }
    {
        engine::LogCapture log;
        auto* bare = Collider(nullptr);
        auto* sphere = Sphere({0, 0, 0}, 1);
        EXPECT_EQ(0, bare->Collide(sphere, contacts));
        EXPECT_EQ(0, bare->Collide(sphere, contacts));
        auto broken = Terrain(3, 3, [](int, int) { return 0.0f; });
        // Leaves 8 heights for 9 nodes, which counts as having no data.
        broken->heights.pop_back();
        EXPECT_EQ(0, Collider(broken)->Collide(sphere, contacts)) << "fewer heights than nodes";
        // One message from the bare collider, though it was asked twice, and one from the broken
        // one.
        EXPECT_EQ(2, log.Count("has no terrain data")) << "once per collider";
    }

    // Tenths and thirds have no exact binary value, so digits lost in the stored text would show.
    auto data = Terrain(3, 2, [](int x, int z) { return x * 0.1f + z / 3.0f; });
    data->verticalScale = 0.7f;
    const std::string text = data->Store();
    auto image = data->heightMap;
    GVFolderUtilsEditor editor(root);
    // The loader returns the same image for whatever name it is asked, so the check on heightMap
    // can compare pointers.
    GVTerrainData::RegisterAssetType(editor, [&](const std::string&) { return image; });
    editor.CreateAsset(data, "assets/terrain.asset");
    // A second editor on the same folder has to read the asset back from disk. The asset type is
    // registered with it as well before loading.
    GVFolderUtilsEditor reopened(root);
    GVTerrainData::RegisterAssetType(reopened, [&](const std::string&) { return image; });
    auto loaded = reopened.LoadAssetAtPath<GVTerrainData>("assets/terrain.asset");
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(text, loaded->Store());
    // Compares bit patterns, because even a difference in the last digit would mean the stored
    // form loses something.
    for (size_t i = 0; i < data->heights.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(data->heights[i]), std::bit_cast<uint32_t>(loaded->heights[i]));
    EXPECT_EQ(image, loaded->heightMap);
    engine::LogCapture log;
    // Text cut off halfway must give null and a message, not a half-filled terrain.
    EXPECT_EQ(nullptr, GVTerrainData::Restore(text.substr(0, text.size() / 2)));
    EXPECT_TRUE(log.Contains("Could not read GVTerrainData"));
}

// A terrain in the real world: its trigger volume is a platform box over the grid.
class TerrainScenarioTest : public ::testing::Test {
protected:
    GVEngine* world = nullptr;

    void SetUp() override {
        engine::Runtime::Reset();
        engine::Log::SetEcho(false);
        engine::Time::setFixedDeltaTime(0.02f);
        world = SceneObject::Create("World")->AddComponent<GVEngine>();
    }
    void TearDown() override { engine::Runtime::Reset(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::Runtime::Frame(0.02f);
    }
    template <class F>
    GVTerrainCollider* Ground(int n, F height) {
        auto* go = SceneObject::Create("Terrain");
        // Eight high around y = 0, so it covers heights from -4 to 4. The slopes used below drop
        // by at most 3.2 over the 16 cells and stay inside.
        go->AddComponent<engine::BoxCollider>()->setSize({static_cast<float>(n), 8, static_cast<float>(n)});
        // Node (0, 0) lies at the object's position and the grid runs towards +x and +z, so the
        // box has to be shifted by half its size to cover it.
        go->GetComponent<engine::BoxCollider>()->setCenter({n * 0.5f, 0, n * 0.5f});
        auto* terrain = go->AddComponent<GVTerrainCollider>();
        // n cells need n + 1 nodes along each side.
        terrain->terrainData = Terrain(n + 1, n + 1, height);
        return terrain;
    }
    template <class Shape, class T>
    T* Body(Vector3 position) {
        auto* go = SceneObject::Create("Body");
        go->transform()->setPosition(position);
        go->AddComponent<Shape>();
        auto* mb = go->AddComponent<GVMassBehaviour>();
        mb->computeMode = GVMassBehaviour::ComputeMode::ValueIsFinalMass;
        mb->value = 1;
        auto* collider = go->AddComponent<T>();
        go->AddComponent<GVRigidbody>();
        return collider;
    }
};

TEST_F(TerrainScenarioTest, ABoxRestsOnFlatGroundAndABallRollsDownASlope) {
    world->defaultSurfaceParameters->mu = 5;
    const float slope = std::tan(15 * 3.14159265f / 180);
    // Flat for x < 4, then falling towards +x by 15 degrees.
    Ground(16, [slope](int x, int) { return x < 4 ? 0.0f : -(x - 4) * slope; });
    auto* box = Body<engine::BoxCollider, GVBoxCollider>({2.3f, 1, 8.6f});
    // At x = 5 the ground is at -slope, so the centre is 0.26 straight above it. Measured square
    // to the slope that is 0.26 * cos 15° = 0.251, just clear of the radius.
    auto* ball = Body<engine::SphereCollider, GVSphereCollider>({5, 0.26f - slope, 8.5f});
    ball->GetComponent<engine::SphereCollider>()->setRadius(0.25f);
    const Vector3 start = ball->transform()->position();
    Steps(60);
    EXPECT_NEAR(0.5f, box->transform()->position().y, 0.01f);
    EXPECT_GT(Vector3::Dot(box->transform()->up(), Vector3::up), 0.999f);
    const Vector3 p = ball->transform()->position();
    EXPECT_GT(p.x, start.x + 0.5f) << "down the slope";
    const float surface = -(p.x - 4) * slope;
    // The centre is one radius from the slope along its normal, which makes 0.25 / cos 15° = 0.259
    // measured straight up.
    EXPECT_NEAR(0.25f / std::cos(15 * 3.14159265f / 180), p.y - surface, 0.02f) << "on the surface";
    const auto& v = ball->GetComponent<GVRigidbody>()->velocities.current;
    const float speed = v.linear.magnitude();
    EXPECT_GT(speed, 0.5f);
    // Rolling towards +x turns the ball the negative way about z, hence the minus sign.
    EXPECT_NEAR(speed / 0.25f, -v.angular.z, 0.15f * speed / 0.25f) << "rolling, not sliding";
}

TEST_F(TerrainScenarioTest, AWheelRollsDownTheSlope) {
    world->defaultSurfaceParameters->mu = 5;
    const float angle = 10;
    const float slope = std::tan(angle * 3.14159265f / 180);
    Ground(16, [slope](int x, int) { return -x * slope; });
    // Upright on the slope, axle along z, across the fall line.
    const Quaternion tilt = Quaternion::AngleAxis(-angle, Vector3::forward);
    const Vector3 normal = tilt * Vector3::up;
    const Vector3 downhill = tilt * Vector3::right;
    const Vector3 onSurface(6, -6 * slope, 8.5f);
    // Starts 0.6 from the surface along its normal, so the wheel's outer edge just touches.
    auto* wheel = Body<engine::SphereCollider, GVWheelCollider>(onSurface + normal * 0.6f);
    // Body takes no rotation, so the tilt is set afterwards, before the first step.
    wheel->transform()->setRotation(tilt);
    auto* body = wheel->GetComponent<GVRigidbody>();
    const Vector3 start = wheel->transform()->position();
    Steps(50);
    const Vector3 travelled = wheel->transform()->position() - start;
    EXPECT_GT(Vector3::Dot(travelled, downhill), 0.3f);
    // Movement along the normal would mean that the wheel sinks in or lifts off.
    EXPECT_NEAR(0.0f, Vector3::Dot(travelled, normal), 0.02f) << "on its tube, on the surface";
    const float along = Vector3::Dot(body->velocities.current.linear, downhill);
    // A thin hoop rolling down 10 degrees gains 9.81 * sin 10° / 2 = 0.85 m/s in the one second
    // run here.
    EXPECT_GT(along, 0.7f);
    EXPECT_NEAR(along / 0.6f, std::fabs(body->velocities.current.angular.z), 0.15f * along / 0.6f) << "rolling";
    // The axle points along z, so this allows it to lean or turn by about 8 degrees at most.
    EXPECT_GT(Vector3::Dot(wheel->transform()->forward(), Vector3::forward), 0.99f) << "still upright";
}

}  // namespace
