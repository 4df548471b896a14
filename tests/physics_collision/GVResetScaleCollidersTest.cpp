// The scale resetter on the colliders that keep their object's scale themselves: triangle meshes and terrain.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVTerrainCollider.h"
#include "physics/collision/GVTrimeshCollider.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/dynamics/GVResetScale.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/dynamics/IGVUtilsEditor.h"

using engine::SceneObject;
using engine::Vector3;
using namespace GV;

namespace {

constexpr float h = 0.02f;

// Stands in for the editor that building triangle mesh data asks for. Loading finds nothing and
// storing does nothing, so the data lives in memory only.
class NoEditor : public IGVUtilsEditor {
public:
    void DisplayProgressBar(std::string_view, std::string_view, float) override {}
    void ClearProgressBar() override {}

protected:
    std::shared_ptr<void> LoadAssetAtPath(std::string_view, std::type_index) override { return nullptr; }
    void SetDirty(const AssetRef&) override {}
    void CreateAsset(const AssetRef&, std::string_view) override {}
};

class ResetScaleCollidersTest : public ::testing::Test {
protected:
    GVEngine* world = nullptr;

    void SetUp() override {
        engine::Runtime::Reset();
        engine::Log::SetEcho(false);
        engine::Time::setFixedDeltaTime(h);
        world = SceneObject::Create("World")->AddComponent<GVEngine>();
    }
    void TearDown() override { engine::Runtime::Reset(); }

    /// Two triangles facing up over the square |x|, |z| <= 2.
    static std::shared_ptr<engine::Mesh> Square() {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->setVertices({{-2, 0, -2}, {-2, 0, 2}, {2, 0, -2}, {2, 0, 2}});
        // The order of the corners decides which way a face looks: for 0, 1, 2 the cross product
        // of (0, 0, 4) and (4, 0, 0) points along +y. The second triangle is wound to match.
        mesh->setTriangles({0, 1, 2, 2, 1, 3});
        return mesh;
    }
};

TEST_F(ResetScaleCollidersTest, AScaledMeshFloorIsStretchedOnceThoughItsDisplaySharesTheMesh) {
    const std::shared_ptr<engine::Mesh> square = Square();
    auto* go = SceneObject::Create("Floor");
    go->transform()->setLocalScale({2, 1, 2});
    go->AddComponent<engine::BoxCollider>()->setSize({4, 0.2f, 4});
    // The display and the collision data hold the very same mesh object. Scaling it in place for
    // each of them would stretch it twice and would also change the asset.
    go->AddComponent<engine::MeshFilter>()->setSharedMesh(square);
    go->AddComponent<GVResetScale>();
    auto data = std::make_shared<GVTrimeshData>();
    data->mesh = square;
    NoEditor editor;
    // The collision data is built from the unscaled mesh; the scale reaches the collider later,
    // through worldScale.
    data->CreateFromMesh(editor);
    auto* floor = go->AddComponent<GVTrimeshCollider>();
    floor->data = data;

    // Beyond the unscaled square, inside the scaled one.
    auto* box = SceneObject::Create("Box");
    box->transform()->setPosition({3, 1, -3});
    box->AddComponent<engine::BoxCollider>();
    box->AddComponent<GVMassBehaviour>();
    box->AddComponent<GVBoxCollider>();
    box->AddComponent<GVRigidbody>();
    // The box starts with its lower face at y = 0.5 and needs these frames to drop onto the floor
    // and settle.
    for (int i = 0; i < 60; ++i) engine::Runtime::Frame(h);

    EXPECT_EQ(Vector3(2, 1, 2), floor->worldScale);
    EXPECT_EQ(Vector3::one, go->transform()->localScale());
    EXPECT_EQ(Vector3(2, 0, 2), square->vertices()[3]) << "the asset's own mesh is not baked";
    // The display gets a scaled mesh of its own: corner (2, 0, 2) times the scale (2, 1, 2) is (4,
    // 0, 4).
    EXPECT_EQ(Vector3(4, 0, 4), go->GetComponent<engine::MeshFilter>()->sharedMesh()->vertices()[3]);
    // Half the box's side above a floor at y = 0. Had the floor kept its old size, the box would
    // have fallen past it.
    EXPECT_NEAR(0.5f, box->transform()->position().y, 0.01f) << "rests on the stretched floor";
}

TEST_F(ResetScaleCollidersTest, ATerrainIsHandedItsScaleAndReportsIt) {
    auto data = std::make_shared<GVTerrainData>();
    data->heights.assign(4, 0.0f);
    data->nodeLength = 1;
    struct Case {
        Vector3 scale;
        bool reported;
    };
    for (const Case& c : {Case{{2, 1, 2}, true}, Case{Vector3::one, false}}) {
        // A new capture for each case, so the message from the scaled terrain cannot count for the
        // unscaled one. The first terrain still exists during the second pass and must stay silent
        // too.
        engine::LogCapture log;
        auto* go = SceneObject::Create("Terrain");
        go->transform()->setLocalScale(c.scale);
        go->AddComponent<GVResetScale>();
        auto* terrain = go->AddComponent<GVTerrainCollider>();
        terrain->terrainData = data;
        world->ResetTransformsAndInitColliders();
        EXPECT_EQ(c.scale, terrain->worldScale);
        // Terrain hands its scale over to worldScale and keeps nothing on the transform, just as
        // the triangle mesh does.
        EXPECT_EQ(Vector3::one, go->transform()->localScale());
        EXPECT_EQ(c.reported, log.Contains("Terrain Has Scale"));
    }
}

}  // namespace
