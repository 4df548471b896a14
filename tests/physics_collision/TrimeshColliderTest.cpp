/*
 * Checks triangle-mesh collision at two depths: the static routines dCollideSTL (sphere) and
 * dCollideWTL (wheel) get hand-placed triangles, while Collide runs on scene objects whose mesh
 * asset Square has built. The fixture's helpers make the colliders, and results land in its
 * contacts list, which has to be empty before a query whose contacts are read from index 0.
 * Expected values follow from plane geometry: on a face the depth is the shape's reach minus its
 * distance, and the normal points against the front of the face. A mesh that is to collide gets
 * its data, and its baked scale if it has one, before InitAfterResetScales.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVCapsuleCollider.h"
#include "physics/collision/GVPlaneCollider.h"
#include "physics/collision/GVRayCollider.h"
#include "physics/collision/GVSphereCollider.h"
#include "physics/collision/GVTrimeshCollider.h"
#include "physics/collision/GVWheelCollider.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/dynamics/IGVUtilsEditor.h"

using engine::SceneObject;
using engine::Vector3;
using namespace GV;

namespace {

// Progress goes nowhere; the builder needs no storage.
class NoEditor : public IGVUtilsEditor {
public:
    void DisplayProgressBar(std::string_view, std::string_view, float) override {}
    void ClearProgressBar() override {}

protected:
    std::shared_ptr<void> LoadAssetAtPath(std::string_view, std::type_index) override { return nullptr; }
    void SetDirty(const AssetRef&) override {}
    void CreateAsset(const AssetRef&, std::string_view) override {}
};

// The square [lo, hi] x [lo, hi] on y = 0, front up, as two triangles sharing the diagonal's two vertices.
std::shared_ptr<GVTrimeshData> Square(float lo, float hi) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setVertices({{lo, 0, lo}, {lo, 0, hi}, {hi, 0, lo}, {hi, 0, hi}});
    // Both windings give (b - a) x (c - a) = +y. Swapping two indices would turn that triangle's
    // front down, and a shape coming from above would then be behind it.
    mesh->setTriangles({0, 1, 2, 2, 1, 3});
    auto data = std::make_shared<GVTrimeshData>();
    data->mesh = mesh;
    NoEditor editor;
    data->CreateFromMesh(editor);
    return data;
}

// The helpers return plain pointers that no test deletes. They are good for one test, as
// Runtime::Reset runs between tests.
class TrimeshColliderTest : public ::testing::Test {
protected:
    std::vector<GVContactGeom> contacts;

    void SetUp() override {
        engine::Runtime::Reset();
        engine::Log::SetEcho(false);
    }
    void TearDown() override { engine::Runtime::Reset(); }

    template <class T>
    T* Make(Vector3 position) {
        auto* go = SceneObject::Create("Collider");
        go->transform()->setPosition(position);
        return go->AddComponent<T>();
    }
    GVTrimeshCollider* Mesh(std::shared_ptr<GVTrimeshData> data, Vector3 position = {}) {
        auto* mesh = Make<GVTrimeshCollider>(position);
        mesh->data = std::move(data);
        // Runs after data is set; a test that needs a baked scale cannot use this helper, since
        // the scale has to come first.
        mesh->InitAfterResetScales();
        return mesh;
    }
    GVSphereCollider* Sphere(Vector3 position, float radius) {
        auto* sphere = Make<GVSphereCollider>(position);
        sphere->radius = radius;
        return sphere;
    }
    GVWheelCollider* Wheel(Vector3 position) {
        auto* go = SceneObject::Create("Wheel");
        go->transform()->setPosition(position);
        // The platform sphere is sized before the wheel component is added. The hub heights in the
        // tests count on a wheel that reaches 0.6 from its hub.
        go->AddComponent<engine::SphereCollider>()->setRadius(0.6f);
        return go->AddComponent<GVWheelCollider>();
    }
};

// The front is +y: (0, 0, 1) x (1, 0, 0) = (0, 1, 0). The legs lie on the z and x axes, so a point
// with x, z >= 0 and x + z <= 1 is over the face.
const Vector3 kTriangle[3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};

TEST_F(TrimeshColliderTest, ASphereMeetsOnlyTheFrontOfATriangle) {
    const float r = 0.5f;
    // Worked edge case: centre (-0.3, 0.3, 0.5) is nearest to (0, 0, 0.5), at distance sqrt(0.18)
    // = 0.424. The overlap 0.076 times the cosine 0.3 / 0.424 = 0.707 gives depth 0.054. At the
    // corner the distance is sqrt(0.12) = 0.346, so the depth is 0.154 * 0.577 = 0.089.
    const struct {
        Vector3 centre;
        int count;
        Vector3 pos;
        float depth;
        const char* what;
    } cases[] = {
        {{0.25f, 0.3f, 0.25f}, 1, {0.25f, 0, 0.25f}, 0.2f, "on the face: r minus the distance"},
        {{0.25f, 0.5f, 0.25f}, 1, {0.25f, 0, 0.25f}, 0.0f, "touching: depth 0"},
        {{0.25f, 0.6f, 0.25f}, 0, {}, 0, "clear of the face"},
        {{0.25f, -0.1f, 0.25f}, 0, {}, 0, "behind the plane, however deep"},
        {{-0.3f, 0.3f, 0.5f}, 1, {0, 0, 0.5f}, (0.5f - std::sqrt(0.18f)) * 0.3f / std::sqrt(0.18f),
         "near an edge: the depth shrinks by the cosine to the normal"},
        {{-0.2f, 0.2f, -0.2f}, 1, {0, 0, 0}, (0.5f - std::sqrt(0.12f)) * 0.2f / std::sqrt(0.12f), "near a corner"},
        {{0.25f, 0, 0.25f}, 1, {0.25f, 0, 0.25f}, 0.5f, "centre on the face: the full radius along the normal"},
    };
    auto* sphere = Sphere({}, r);
    for (const auto& c : cases) {
        // One sphere is moved from case to case, so the contacts of the case before must go or the
        // size check below would count them too.
        contacts.clear();
        sphere->transform()->setPosition(c.centre);
        int count = 0;
        GVTrimeshCollider::dCollideSTL(kTriangle, 4, sphere, contacts, count);
        ASSERT_EQ(c.count, count) << c.what;
        ASSERT_EQ(static_cast<size_t>(c.count), contacts.size()) << c.what;
        // A case without contact has only placeholder values for pos and depth, and contacts[0]
        // would not exist.
        if (!count) continue;
        EXPECT_NEAR(c.depth, contacts[0].depth, 1e-5f) << c.what;
        EXPECT_TRUE(contacts[0].pos == c.pos) << c.what << " " << contacts[0].pos.ToString();
        // The normal is minus the face normal in the edge and corner cases as well, not the
        // direction from the centre to the nearest point. That is why their depth is scaled by the
        // cosine.
        EXPECT_TRUE(contacts[0].normal == Vector3(0, -1, 0)) << c.what;
        // side1 carries the triangle index handed to dCollideSTL as its second argument; side2
        // stays at -1.
        EXPECT_EQ(4, contacts[0].side1);
        EXPECT_EQ(-1, contacts[0].side2);
    }
    contacts.clear();
    // The three points are collinear, so the cross product of the edges is zero and gives no
    // normal. The sphere is only 0.1 away with radius 0.5, so distance cannot be what rules the
    // contact out.
    const Vector3 flat[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    int count = 0;
    sphere->transform()->setPosition({1, 0.1f, 0});
    GVTrimeshCollider::dCollideSTL(flat, 0, sphere, contacts, count);
    EXPECT_EQ(0, count) << "a triangle without area";
}

TEST_F(TrimeshColliderTest, TheMeshHandlesBoxesSpheresAndWheelsOnly) {
    auto* mesh = Mesh(Square(-5, 5));
    auto* box = Make<GVBoxCollider>({});
    auto* sphere = Sphere({}, 1);
    auto* wheel = Wheel({});
    EXPECT_TRUE(mesh->CanHandleCollision(box));
    EXPECT_TRUE(mesh->CanHandleCollision(sphere));
    EXPECT_TRUE(mesh->CanHandleCollision(wheel));
    EXPECT_FALSE(mesh->CanHandleCollision(Make<GVPlaneCollider>({})));
    EXPECT_FALSE(mesh->CanHandleCollision(Make<GVRayCollider>({})));
    EXPECT_FALSE(mesh->CanHandleCollision(Make<GVCapsuleCollider>({})));
    EXPECT_FALSE(mesh->CanHandleCollision(Mesh(Square(0, 1))));
    // With the answer false on this side and true on the mesh's side, a pair has exactly one
    // handler, whichever collider is asked first.
    for (GVCollider* other : std::initializer_list<GVCollider*>{box, sphere, wheel})
        EXPECT_FALSE(other->CanHandleCollision(mesh)) << "no other type handles the mesh";
}

TEST_F(TrimeshColliderTest, BoxAndSpherePairsTagEachContactWithItsTriangle) {
    auto* mesh = Mesh(Square(-5, 5), {0, 1, 0});
    // The lower face is at y = 0.95, 0.05 under the mesh at y = 1, and covers x -0.3..0.7, z
    // -0.2..0.8. The diagonal x + z = 0 crosses it at (-0.3, 0.3) and (0.2, -0.2). Triangle 0 gets
    // the corner (-0.3, -0.2) and these two points; triangle 1 gets the other three corners.
    auto* box = Make<GVBoxCollider>({0.2f, 1.45f, 0.3f});
    // The box face clipped to each triangle: its four corners, and the two points where the diagonal crosses it,
    // made once (by the first triangle).
    ASSERT_EQ(6, mesh->Collide(box, contacts));
    int onDiagonal = 0;
    for (const GVContactGeom& c : contacts) {
        EXPECT_NEAR(0.05f, c.depth, 1e-5f);
        // On the box's lower face or on the mesh (placed by its transform), as the tie of the normal with the box
        // face falls after rounding.
        EXPECT_NEAR(0.975f, c.pos.y, 0.0251f);
        EXPECT_TRUE(c.normal == Vector3(0, -1, 0));
        // The sign of x + z tells the triangle: below 0 is triangle 0, above 0 is triangle 1.
        // Points on the diagonal count for triangle 0, which is handled first.
        const float side = c.pos.x + c.pos.z;
        if (std::fabs(side) < 1e-4f) ++onDiagonal;
        EXPECT_EQ(side < 1e-4f ? 0 : 1, c.side1) << "the triangle the point lies over";
    }
    EXPECT_EQ(2, onDiagonal);
    contacts.clear();
    // The centre is 0.4 above the mesh, so the depth is 0.5 - 0.4 = 0.1; x + z = 2 puts it over
    // triangle 1.
    ASSERT_EQ(1, mesh->Collide(Sphere({1, 1.4f, 1}, 0.5f), contacts));
    EXPECT_NEAR(0.1f, contacts[0].depth, 1e-5f);
    EXPECT_EQ(1, contacts[0].side1);
}

TEST_F(TrimeshColliderTest, AScaledMeshCollidesStretched) {
    // At x = 1.8 the centre is 0.8 past the unscaled square's edge at x = 1, more than the radius
    // 0.5. Stretched to x = 2, the square lies right under it.
    auto* sphere = Sphere({1.8f, 0.4f, 0.8f}, 0.5f);
    auto* plain = Mesh(Square(0, 1));
    EXPECT_EQ(0, plain->Collide(sphere, contacts)) << "beyond the unscaled square";
    auto* stretched = Make<GVTrimeshCollider>({});
    stretched->data = Square(0, 1);
    // The scale is baked before InitAfterResetScales, which is why the Mesh helper is not used
    // here.
    stretched->BakeScale({2, 1, 1});
    stretched->InitAfterResetScales();
    ASSERT_EQ(1, stretched->Collide(sphere, contacts));
    EXPECT_TRUE(contacts[0].pos == Vector3(1.8f, 0, 0.8f));
    EXPECT_NEAR(0.1f, contacts[0].depth, 1e-5f);
}

TEST_F(TrimeshColliderTest, AWheelTestsASharedEdgeOnceAndTheFaceOnlyFromTheFront) {
    auto* wheel = Wheel({1, 0.55f, 2});
    const Vector3 square[4] = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, -5}, {5, 0, 5}};
    const Vector3 left[3] = {square[0], square[1], square[2]};
    const Vector3 right[3] = {square[2], square[1], square[3]};
    // The ids name the shared edge as 1-2 in one triangle and 2-1 in the other, so an edge must be
    // recognised in either direction.
    const uint16_t leftIds[3] = {0, 1, 2}, rightIds[3] = {2, 1, 3};
    std::vector<uint32_t> segments;
    int saving = 0;
    // The hub at (1, 2) has x + z = 3 and so lies over the right triangle. The left one gives no
    // contact but still records its three edges.
    EXPECT_EQ(0, GVTrimeshCollider::dCollideWTL(left, leftIds, segments, wheel, contacts, saving))
        << "the hub lies over the other triangle";
    const int n = GVTrimeshCollider::dCollideWTL(right, rightIds, segments, wheel, contacts, saving);
    EXPECT_EQ(1, saving) << "the diagonal was tested with the first triangle";
    // Three edges from each triangle, less the shared one.
    EXPECT_EQ(5u, segments.size());
    ASSERT_EQ(1, n);
    // side1 is 10 for a contact on the face and 11 for one on an edge.
    EXPECT_EQ(10, contacts[0].side1);
    EXPECT_NEAR(0.05f, contacts[0].depth, 1e-5f);
    EXPECT_TRUE(contacts[0].normal == Vector3(0, -1, 0)) << "minus the face normal";

    // The hub below a triangle whose edge cuts through the tube: edge contacts, no face contact.
    contacts.clear();
    // The new triangle uses ids 0, 1 and 2 again. With the old segments left in, its edges would
    // pass for tested ones and give no contacts.
    segments.clear();
    // The edge at x = 0.45 runs along the wheel's axis, sqrt(0.45² + 0.3²) = 0.541 from the hub
    // and so just inside the reach of 0.6. The triangle's front is up, which leaves the hub behind
    // it.
    wheel->transform()->setPosition({0, -0.3f, 0});
    const Vector3 above[3] = {{0.45f, 0, -1}, {0.45f, 0, 1}, {2, 0, 0}};
    const uint16_t ids[3] = {0, 1, 2};
    EXPECT_GE(GVTrimeshCollider::dCollideWTL(above, ids, segments, wheel, contacts, saving), 1);
    ASSERT_FALSE(contacts.empty());
    for (const GVContactGeom& c : contacts) EXPECT_EQ(11, c.side1);
}

TEST_F(TrimeshColliderTest, AWheelPairOnTheMesh) {
    auto* mesh = Mesh(Square(-5, 5));
    // The list is static, shared by all wheels. A leftover entry stands in for an earlier query;
    // if it were kept, the size below would be 6.
    GVWheelCollider::s_collidedSegments = {123};
    EXPECT_EQ(1, mesh->Collide(Wheel({1, 0.55f, 1}), contacts));
    EXPECT_EQ(10, contacts[0].side1);
    EXPECT_EQ(5u, GVWheelCollider::s_collidedSegments.size()) << "cleared at the start of each query";
}

TEST_F(TrimeshColliderTest, MassComesFromThePlatformBoxAndAMissingAssetGivesNoContacts) {
    auto* go = SceneObject::Create("Moving mesh");
    go->AddComponent<engine::BoxCollider>()->setSize({2, 1, 3});
    auto* mb = go->AddComponent<GVMassBehaviour>();
    mb->computeMode = GVMassBehaviour::ComputeMode::ValueIsFinalMass;
    mb->value = 6;
    // data stays null on purpose: the mass must come out right without a mesh asset.
    auto* mesh = go->AddComponent<GVTrimeshCollider>();
    mesh->InitAfterResetScales();
    EXPECT_FLOAT_EQ(6, mb->mass.mass);
    // For a 2 x 1 x 3 box of mass 6 the moment about x is m (y² + z²) / 12 = 6 * 10 / 12 = 5.
    EXPECT_FLOAT_EQ(6 * (1 + 9) / 12.0f, mb->mass.I.m[0][0]);

    engine::LogCapture log;
    auto* sphere = Sphere({}, 1);
    EXPECT_EQ(0, mesh->Collide(sphere, contacts));
    EXPECT_EQ(0, mesh->Collide(sphere, contacts));
    EXPECT_EQ(1, log.Count("has no built mesh asset")) << "reported once";
}

}  // namespace
