// Triangle meshes in the real world: the built-in physics' trigger reports against a platform mesh collider are the
// only broad phase.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVSphereCollider.h"
#include "physics/collision/GVTrimeshCollider.h"
#include "physics/collision/GVWheelCollider.h"
#include "physics/dynamics/GVCollision.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/dynamics/GVResetScale.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/dynamics/GVSurfaceParameters.h"
#include "physics/dynamics/IGVUtilsEditor.h"

using engine::SceneObject;
using engine::Quaternion;
using engine::Vector3;
using namespace GV;

namespace {

// Both the fixed time step and the frame length, so Steps(50) covers one second.
constexpr float h = 0.02f;

// CreateFromMesh wants an editor for its progress calls. The assets here live in memory, so
// loading gives null and saving does nothing.
class NoEditor : public IGVUtilsEditor {
public:
    void DisplayProgressBar(std::string_view, std::string_view, float) override {}
    void ClearProgressBar() override {}

protected:
    std::shared_ptr<void> LoadAssetAtPath(std::string_view, std::type_index) override { return nullptr; }
    void SetDirty(const AssetRef&) override {}
    void CreateAsset(const AssetRef&, std::string_view) override {}
};

// Each test gets a new world and builds its scene from the helpers. Contacts are not asked for
// directly: they are read from world->collisions after the frames have run.
class TrimeshScenarioTest : public ::testing::Test {
protected:
    GVEngine* world = nullptr;

    void SetUp() override {
        engine::Runtime::Reset();
        engine::Log::SetEcho(false);
        // Set after the reset and before the world exists, so that the world starts with this
        // step.
        engine::Time::setFixedDeltaTime(h);
        world = SceneObject::Create("World")->AddComponent<GVEngine>();
    }
    void TearDown() override { engine::Runtime::Reset(); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::Runtime::Frame(h);
    }
    /// A grid of n x n unit squares centred on the origin, front up, with shared vertices.
    static std::shared_ptr<engine::Mesh> Grid(int n) {
        auto mesh = std::make_shared<engine::Mesh>();
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        for (int x = 0; x <= n; ++x)
            for (int z = 0; z <= n; ++z) vertices.emplace_back(x - n * 0.5f, 0, z - n * 0.5f);
        // Matches the push order above, with z running fastest: for n = 8 a row has 9 vertices, so
        // (1, 0) is number 9. Neighbouring squares share vertices and therefore edges.
        auto at = [n](int x, int z) { return x * (n + 1) + z; };
        for (int x = 0; x < n; ++x)
            for (int z = 0; z < n; ++z)
                triangles.insert(triangles.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1),
                                                   at(x + 1, z + 1)});
        mesh->setVertices(vertices);
        mesh->setTriangles(triangles);
        return mesh;
    }
    /// A static mesh whose platform mesh collider (the same triangles) is its trigger partner.
    GVTrimeshCollider* StaticMesh(std::shared_ptr<engine::Mesh> mesh, Vector3 position, Quaternion rotation) {
        // The object gets no mass and no rigidbody, so it stays where it is put.
        auto* go = SceneObject::Create("Mesh");
        go->transform()->SetPositionAndRotation(position, rotation);
        go->AddComponent<engine::MeshCollider>()->setSharedMesh(mesh);
        return AddMesh(go, mesh);
    }
    /// A scaled static mesh whose trigger volume is a thin platform box around it, baked with it by the scale
    /// resetter.
    GVTrimeshCollider* ScaledMesh(std::shared_ptr<engine::Mesh> mesh, Vector3 position, Quaternion rotation,
                                  Vector3 scale, Vector3 boxSize) {
        auto* go = SceneObject::Create("Scaled mesh");
        go->transform()->SetPositionAndRotation(position, rotation);
        go->transform()->setLocalScale(scale);
        // The size is in unscaled units. For the ramp, (4, 0.2, 4) under the scale (2, 1, 1)
        // covers 8 x 0.2 x 4, the area of the stretched grid.
        go->AddComponent<engine::BoxCollider>()->setSize(boxSize);
        go->AddComponent<GVResetScale>();
        return AddMesh(go, mesh);
    }
    // Builds the asset first and assigns it right after adding the collider. Callers add the
    // platform collider, and the scale resetter if there is one, before this, and run frames only
    // afterwards.
    GVTrimeshCollider* AddMesh(SceneObject* go, std::shared_ptr<engine::Mesh> mesh) {
        auto data = std::make_shared<GVTrimeshData>();
        data->mesh = mesh;
        NoEditor editor;
        data->CreateFromMesh(editor);
        auto* collider = go->AddComponent<GVTrimeshCollider>();
        collider->data = data;
        return collider;
    }
    // Shape is the platform collider that takes part in the trigger reports, and T is the collider
    // that computes the contacts. They are added as shape, mass, collider, rigidbody, and the
    // given mass is the final one, not scaled by volume.
    template <class Shape, class T>
    T* Body(const char* name, Vector3 position, float mass) {
        auto* go = SceneObject::Create(name);
        go->transform()->setPosition(position);
        go->AddComponent<Shape>();
        auto* mb = go->AddComponent<GVMassBehaviour>();
        mb->computeMode = GVMassBehaviour::ComputeMode::ValueIsFinalMass;
        mb->value = mass;
        auto* collider = go->AddComponent<T>();
        go->AddComponent<GVRigidbody>();
        return collider;
    }
    // Adds up the contacts of all records the collider is in, on either side; without a record the
    // result is 0.
    int ContactsOf(const GVCollider* collider) const {
        int n = 0;
        for (const GVCollision* record : world->collisions)
            if (record->col0.get() == collider || record->col1.get() == collider)
                n += static_cast<int>(record->contactGeoms.size());
        return n;
    }
};

TEST_F(TrimeshScenarioTest, ABoxFallsOntoATrimeshFloorAndRestsThere) {
    auto* floor = StaticMesh(Grid(8), {0, 0, 0}, Quaternion::identity);
    // The unit box covers x -0.2..0.8 and z -0.3..0.7, so it lies across the grid lines x = 0 and
    // z = 0 and rests on triangles of four squares.
    auto* box = Body<engine::BoxCollider, GVBoxCollider>("Box", {0.3f, 1.5f, 0.2f}, 1);
    auto* body = box->GetComponent<GVRigidbody>();
    Steps(60);
    EXPECT_NEAR(0.5f, box->transform()->position().y, 0.01f);
    // A cosine above 0.999 allows a tilt of about 2.5 degrees.
    EXPECT_GT(Vector3::Dot(box->transform()->up(), Vector3::up), 0.999f);
    // At least one contact per corner; fewer would mean that it stands on an edge.
    EXPECT_GE(ContactsOf(box), 4);
    // Both sides are searched, so a record with the box in first place would be found and fail the
    // check.
    for (const GVCollision* record : world->collisions)
        if (record->col1.get() == box || record->col0.get() == box) {
            EXPECT_EQ(floor, record->col0.get()) << "the mesh handles the pair";
        }
    // Two more seconds at rest, in which the body must switch itself off without sinking or
    // creeping upwards.
    Steps(100);
    EXPECT_FALSE(body->autoEnabled()) << "asleep on the mesh";
    EXPECT_NEAR(0.5f, box->transform()->position().y, 0.01f);
}

TEST_F(TrimeshScenarioTest, ASphereRollsDownAScaledTrimeshRamp) {
    // High friction, so that the ball is made to roll; with too little it would slide and fail the
    // last check.
    world->defaultSurfaceParameters->mu = 5;
    // A 4 x 4 grid stretched to 8 x 4 and tilted 15 degrees, falling towards +x.
    const Quaternion tilt = Quaternion::AngleAxis(-15, {0, 0, 1});
    auto* ramp = ScaledMesh(Grid(4), {0, 2, 0}, tilt, {2, 1, 1}, {4, 0.2f, 4});
    // In the ramp's own frame the ball starts 3 uphill of the middle, 1 from the upper end, with
    // its centre 0.26 above the surface. With radius 0.25 the gap is 0.01, so it touches almost at
    // once.
    auto* ball = Body<engine::SphereCollider, GVSphereCollider>("Ball", Vector3(0, 2, 0) + tilt * Vector3(-3, 0.26f, 0),
                                                               1);
    // Body leaves the default radius; this is changed before the first frame runs.
    ball->GetComponent<engine::SphereCollider>()->setRadius(0.25f);
    const Vector3 start = ball->transform()->position();
    Steps(50);
    EXPECT_EQ(Vector3(2, 1, 1), ramp->worldScale) << "baked by the scale resetter";
    const Vector3 p = ball->transform()->position();
    EXPECT_GT(p.x, start.x + 0.5f) << "it moves down the slope";
    // The distance from the ramp's plane, measured along its normal from a point on it. The world
    // height would not do, as it falls while the ball rolls.
    const float height = Vector3::Dot(p - Vector3(0, 2, 0), tilt * Vector3::up);
    EXPECT_NEAR(0.25f, height, 0.02f) << "on the surface, neither sunk nor flying";
    const auto& v = ball->GetComponent<GVRigidbody>()->velocities.current;
    const float along = Vector3::Dot(v.linear, tilt * Vector3::right);
    EXPECT_GT(along, 0.5f);
    // Rolling without slip means angular speed = speed / radius, about -z for motion towards +x.
    // At 1 m/s that is 4 rad/s, and 15 percent either way allows 3.4 to 4.6.
    EXPECT_NEAR(along / 0.25f, -v.angular.z, 0.15f * along / 0.25f) << "rolling, not sliding";
}

TEST_F(TrimeshScenarioTest, AnUprightWheelRestsOnTheMeshOnItsTube) {
    StaticMesh(Grid(8), {0, 0, 0}, Quaternion::identity);
    // The platform sphere keeps its default radius here. The resting height of 0.6 below is the
    // wheel's own reach.
    auto* wheel = Body<engine::SphereCollider, GVWheelCollider>("Wheel", {0.3f, 1, 0.4f}, 1);
    Steps(100);
    EXPECT_NEAR(0.6f, wheel->transform()->position().y, 0.01f);
    // forward is the wheel's axis; if it stays level, the wheel has not tipped over.
    EXPECT_GT(Vector3::Dot(wheel->transform()->forward(), Vector3::forward), 0.999f) << "still upright";
    int faces = 0;
    // Counts face contacts (side1 = 10) and leaves out those on edges. The hub at (0.3, 0.4) has x
    // + z = 0.7, short of the diagonal x + z = 1 of its square, so just the first triangle there
    // is under it.
    for (const GVCollision* record : world->collisions)
        if (record->col1.get() == wheel)
            for (const GVContactGeom& c : record->contactGeoms) faces += c.side1 == 10 ? 1 : 0;
    EXPECT_EQ(1, faces) << "the bottom of the tube on the face under it";
}

}  // namespace
