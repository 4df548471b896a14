/*
 * Checks the contacts, pair rules, mass and display mesh of the wheel collider. Against planes the
 * wheel tests a few probe points, against edges it tests samples on its centre circle, and against
 * spheres, boxes, rays and other wheels it acts as a plain sphere. The contact tags tell these
 * ways apart, and edge contacts use them to find an earlier contact on the same sample. Most tests
 * call the collision methods directly on a wheel placed by hand; only the initialisation test runs
 * the world's setup pass. Unless a test says otherwise, the wheel reaches 0.6 from its hub, 0.5 to
 * the centre circle plus 0.1 for the tube.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVCapsuleCollider.h"
#include "physics/collision/GVPlaneCollider.h"
#include "physics/collision/GVRayCollider.h"
#include "physics/collision/GVSphereCollider.h"
#include "physics/collision/GVWheelCollider.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/dynamics/IGVUtilsEditor.h"

using engine::SceneObject;
using engine::Quaternion;
using engine::Vector3;
using namespace GV;
using Mode = GVMassBehaviour::ComputeMode;

namespace {

void ExpectNear(Vector3 expected, Vector3 actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

class WheelTest : public ::testing::Test {
protected:
    GVEngine* world = nullptr;
    std::vector<GVContactGeom> contacts;

    void SetUp() override {
        engine::Runtime::Reset();
        engine::Log::SetEcho(false);
        engine::Time::setFixedDeltaTime(0.02f);
        world = SceneObject::Create("World")->AddComponent<GVEngine>();
    }
    void TearDown() override { engine::Runtime::Reset(); }

    template <class T>
    T* Make(Vector3 position, Quaternion rotation = Quaternion::identity) {
        auto* go = SceneObject::Create("Collider");
        // The pose is set before the collider is added, so the component finds its object in place
        // from the start.
        go->transform()->SetPositionAndRotation(position, rotation);
        return go->AddComponent<T>();
    }
    /// r 0.5, s 0.1 unless given; the default orientation stands it upright on a y-up floor, axle along z.
    GVWheelCollider* Wheel(Vector3 hub, Quaternion rotation = Quaternion::identity, float r = 0.5f, float s = 0.1f) {
        auto* wheel = Make<GVWheelCollider>(hub, rotation);
        // The collision calls work from these fields directly, so a wheel is ready for queries
        // without a setup pass.
        wheel->r = r;
        wheel->s = s;
        return wheel;
    }
    /// The plane y = 0.
    static engine::Plane Floor() { return engine::Plane(Vector3::up, 0.0f); }
};

// One wheel pose with the contacts it should give. Positions and depths run in parallel and in the
// order the wheel reports them; empty lists mean no contact.
struct PlaneCase {
    const char* name;
    Quaternion rotation;
    float hubHeight;
    std::vector<Vector3> positions;
    std::vector<float> depths;
};

TEST_F(WheelTest, APlaneIsMetByTheHubAndTheTopAndBottomOfTheCentreCircle) {
    const Quaternion camber = Quaternion::AngleAxis(30, Vector3::right);
    const float c30 = std::cos(30 * 0.017453292f);
    // The lowest circle point of the tilted wheel lies r cos 30 below the hub, in the wheel's plane.
    const float tiltedHub = 0.5f * c30 + 0.1f - 0.03f;
    const Vector3 lowest = Vector3(0, tiltedHub, 0) - camber * Vector3::up * 0.5f;
    const Quaternion flat = Quaternion::AngleAxis(90, Vector3::right);
    // A probe gives a contact once it is less than 0.1 above the plane. Its depth is 0.1 minus its
    // height, and its position lies 0.1 below it. With the hub at 0.58 the bottom probe is at
    // 0.08, so the depth is 0.02 and y is -0.02. With the hub at -0.45 all three probes count,
    // reported as hub, top, bottom. Lying flat, the wheel has no top or bottom towards the plane,
    // so the three probes coincide and give equal contacts.
    const PlaneCase cases[] = {
        {"upright, tube 0.02 in", Quaternion::identity, 0.58f, {{0, -0.02f, 0}}, {0.02f}},
        {"upright, just clear", Quaternion::identity, 0.61f, {}, {}},
        {"hub less than s above", Quaternion::identity, 0.05f, {{0, -0.05f, 0}, {0, -0.55f, 0}}, {0.05f, 0.55f}},
        {"circle top less than s above", Quaternion::identity, -0.45f,
         {{0, -0.55f, 0}, {0, -0.05f, 0}, {0, -1.05f, 0}}, {0.55f, 0.05f, 1.05f}},
        {"turned about its axle", Quaternion::AngleAxis(70, Vector3::forward), 0.58f, {{0, -0.02f, 0}}, {0.02f}},
        {"steered", Quaternion::AngleAxis(40, Vector3::up), 0.58f, {{0, -0.02f, 0}}, {0.02f}},
        {"cambered 30 degrees", camber, tiltedHub, {lowest - Vector3::up * 0.1f}, {0.03f}},
        {"lying flat, tube 0.01 in", flat, 0.09f,
         {{0, -0.01f, 0}, {0, -0.01f, 0}, {0, -0.01f, 0}}, {0.01f, 0.01f, 0.01f}},
        {"lying flat, 2s above", flat, 0.2f, {}, {}},
        {"lying flat, 1.5s above", flat, 0.15f, {}, {}},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* wheel = Wheel({0, c.hubHeight, 0}, c.rotation);
        // The wheel appends to the list, so contacts left from the case before would upset the
        // size check.
        contacts.clear();
        ASSERT_EQ(static_cast<int>(c.positions.size()), wheel->CollideWithPlane(Floor(), contacts));
        ASSERT_EQ(c.positions.size(), contacts.size());
        for (size_t i = 0; i < contacts.size(); ++i) {
            ExpectNear(c.positions[i], contacts[i].pos);
            ExpectNear(Vector3::up, contacts[i].normal);
            EXPECT_NEAR(c.depths[i], contacts[i].depth, 1e-5f);
            // Plane contacts carry the tags 10 and 0, which keeps them distinct from the edge
            // contacts tagged 11.
            EXPECT_EQ(10, contacts[i].side1);
            EXPECT_EQ(0, contacts[i].side2);
        }
    }
}

TEST_F(WheelTest, APlaneContactGoesOnTheEndOfTheList) {
    auto* wheel = Wheel({0, 0.58f, 0});
    contacts.push_back({});
    // Returns the number of contacts added by this call, not the length of the list.
    EXPECT_EQ(1, wheel->CollideWithPlane(Floor(), contacts));
    ASSERT_EQ(2u, contacts.size());
    EXPECT_NEAR(0.02f, contacts[1].depth, 1e-5f);
}

TEST_F(WheelTest, ATriangleFaceCountsOnlyTheProbesInsideIt) {
    // Hub and bottom probes are below the shifted plane (tube 0.55 in); the top one is not.
    auto* wheel = Wheel({0, 0.05f, 0});
    // Wound so that Cross(T1 - T0, T2 - T0) is the face normal (+y).
    const Vector3 aroundOrigin[] = {{-1, 0, -1}, {0, 0, 2}, {1, 0, -1}};
    ASSERT_EQ(Vector3::up, Vector3::Normalize(Vector3::Cross(aroundOrigin[1] - aroundOrigin[0],
                                                             aroundOrigin[2] - aroundOrigin[0])));
    EXPECT_EQ(2, wheel->CollideWithPlane(Floor(), contacts, aroundOrigin));
    contacts.clear();
    const Vector3 beside[] = {{1, 0, -1}, {2, 0, 2}, {3, 0, -1}};
    EXPECT_EQ(0, wheel->CollideWithPlane(Floor(), contacts, beside)) << "beyond one edge plane";
    EXPECT_TRUE(contacts.empty());
    // A probe exactly on an edge plane counts as inside.
    const Vector3 edgeThroughHub[] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}};
    EXPECT_EQ(2, wheel->CollideWithPlane(Floor(), contacts, edgeThroughHub));
}

TEST_F(WheelTest, PlaneRayIntersectionAheadOfTheOriginOnly) {
    const engine::Plane plane = Floor();
    // A value no intersection here can produce, so a failed call that wrote to the result would
    // show.
    Vector3 pos{7, 7, 7};
    EXPECT_TRUE(GVWheelCollider::findIntersectionPlaneRay(engine::Ray({1, 2, 3}, Vector3::down), plane, pos));
    EXPECT_EQ(Vector3(1, 0, 3), pos);
    pos = {7, 7, 7};
    // Upwards, the plane lies behind the origin; sideways, the ray runs parallel to it. Neither
    // counts as a hit.
    EXPECT_FALSE(GVWheelCollider::findIntersectionPlaneRay(engine::Ray({1, 2, 3}, Vector3::up), plane, pos));
    EXPECT_FALSE(GVWheelCollider::findIntersectionPlaneRay(engine::Ray({1, 2, 3}, Vector3::right), plane, pos));
    EXPECT_EQ(Vector3(7, 7, 7), pos) << "left untouched";
}

TEST_F(WheelTest, AnEdgeUnderTheTubeGivesOneContactAtItsNearestCircleSample) {
    auto* wheel = Wheel({0, 0.58f, 0});
    // Along the axle, under the wheel: the nearest circle sample is the lowest one, number 75 (angle 3 pi / 2).
    ASSERT_EQ(1, wheel->CollideWithSegment({0, 0, -1}, {0, 0, 1}, contacts));
    ASSERT_EQ(1u, contacts.size());
    const GVContactGeom& c = contacts[0];
    // The contact sits on the edge itself. Sample 75 is at y = 0.08, so the distance is 0.08 and
    // the depth 0.1 - 0.08 = 0.02.
    ExpectNear({0, 0, 0}, c.pos);
    // Points from the wheel toward the edge, opposite to the upward normal of the plane contacts
    // above.
    ExpectNear(Vector3::down, c.normal);
    EXPECT_NEAR(0.02f, c.depth, 1e-5f);
    EXPECT_EQ(11, c.side1);
    // The tag is 1000 plus the sample's number, and it identifies the contact when another edge
    // reaches the same sample.
    EXPECT_EQ(1075, c.side2);
}

TEST_F(WheelTest, EdgesThatMissTheTubeGiveNothing) {
    auto* wheel = Wheel({0, 0.58f, 0});
    struct Case {
        const char* name;
        Vector3 a, b;
    };
    // The first edge passes 0.63 below the hub, more than the 0.6 the wheel reaches. The second
    // comes within 0.15 of the hub but stays 0.15 away from the wheel's plane, farther than the
    // tube's 0.1. The last has no direction to search along.
    const Case cases[] = {
        {"r + s or more from the hub", {0, -0.05f, -1}, {0, -0.05f, 1}},
        {"within r + s of the hub but beyond s of every sample", {-1, 0.58f, 0.15f}, {1, 0.58f, 0.15f}},
        {"ending before it reaches the wheel", {0, 0, 0.61f}, {0, 0, 2}},
        // Beside the ring's inner side, 0.05 from sample 0: the foot point lies inside the ring.
        {"through the hole", {0.45f, 0.58f, -1}, {0.45f, 0.58f, 1}},
        {"of zero length", {0, 0.05f, 0}, {0, 0.05f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        contacts.clear();
        EXPECT_EQ(0, wheel->CollideWithSegment(c.a, c.b, contacts));
        EXPECT_TRUE(contacts.empty());
    }
}

TEST_F(WheelTest, TwoEdgesReachingOneSampleKeepTheDeeperContact) {
    auto* wheel = Wheel({0, 0.58f, 0});
    contacts.push_back({{}, {}, 0.5f, 10, 0});  // a face contact of the same query stays as it is
    // The edge at y = 0.01 is 0.07 from sample 75, which gives the depth 0.03.
    ASSERT_EQ(1, wheel->CollideWithSegment({0, 0.01f, -1}, {0, 0.01f, 1}, contacts));
    ASSERT_EQ(2u, contacts.size());
    EXPECT_NEAR(0.03f, contacts[1].depth, 1e-5f);
    // The return value says that the edge touches, not that the list grew: a depth of 0.02 loses
    // to the 0.03 already stored for this sample.
    EXPECT_EQ(1, wheel->CollideWithSegment({0, 0, -1}, {0, 0, 1}, contacts)) << "shallower, still touching";
    ASSERT_EQ(2u, contacts.size());
    EXPECT_NEAR(0.03f, contacts[1].depth, 1e-5f);
    EXPECT_NEAR(0.01f, contacts[1].pos.y, 1e-5f);
    // This edge runs diagonally but still passes right under the hub, so it meets the same sample
    // at distance 0.05. The deeper contact takes the place of the old one instead of joining it.
    EXPECT_EQ(1, wheel->CollideWithSegment({-1, 0.03f, -1}, {1, 0.03f, 1}, contacts)) << "deeper";
    ASSERT_EQ(2u, contacts.size());
    EXPECT_NEAR(0.05f, contacts[1].depth, 1e-5f);
    EXPECT_EQ(1075, contacts[1].side2);
    // The face contact was deeper than either edge contact and is untouched, since its tags name
    // no circle sample.
    EXPECT_FLOAT_EQ(0.5f, contacts[0].depth);
}

TEST_F(WheelTest, ATurnedWheelSamplesItsOwnCircle) {
    // Steered 90 degrees: the axle lies along x, so an edge along x under it still meets sample 75.
    auto* wheel = Wheel({2, 0.58f, 3}, Quaternion::AngleAxis(90, Vector3::up));
    ASSERT_EQ(1, wheel->CollideWithSegment({1, 0, 3}, {3, 0, 3}, contacts));
    ExpectNear({2, 0, 3}, contacts[0].pos);
    ExpectNear(Vector3::down, contacts[0].normal);
    EXPECT_NEAR(0.02f, contacts[0].depth, 1e-5f);
    EXPECT_EQ(1075, contacts[0].side2);
}

TEST_F(WheelTest, SpheresBoxesRaysAndWheelsSeeASphereOfRadiusRPlusS) {
    // A sphere looks the same from every side, so the wheel's turn must make no difference to the
    // results.
    const Quaternion turns[] = {Quaternion::identity, Quaternion::Euler(30, 60, 10), Quaternion::Euler(90, 0, 0)};
    for (const Quaternion& turn : turns) {
        auto* wheel = Wheel({0, 0, 0}, turn);
        auto* reference = Make<GVSphereCollider>({0, 0, 0});
        // 0.5 + 0.1, the reach of the wheel under test. The other wheel further down gets 0.3 +
        // 0.2 = 0.5 in the same way.
        reference->radius = 0.6f;

        auto* sphere = Make<GVSphereCollider>({0.3f, 0.7f, 0});
        sphere->radius = 0.25f;
        auto* box = Make<GVBoxCollider>({0.9f, 0.1f, 0}, Quaternion::AngleAxis(20, Vector3::up));
        auto* ray = Make<GVRayCollider>({-2, 0.2f, 0}, Quaternion::LookRotation(Vector3::right));
        ray->length = 5;
        auto* other = Wheel({0, 0, 0.9f}, Quaternion::Euler(0, 45, 0), 0.3f, 0.2f);
        auto* otherAsSphere = Make<GVSphereCollider>({0, 0, 0.9f});
        otherAsSphere->radius = 0.5f;

        std::vector<GVContactGeom> expected;
        // The entries of a braced list are evaluated in order, so the expected contacts are
        // collected as sphere, box, ray, wheel. The loop below queries the wheel in that order
        // too, which is what lets the two lists be compared index by index.
        const std::vector<std::pair<GVCollider*, int>> pairs = {
            {sphere, reference->CollideWithSphere(sphere, expected)},
            {box, GVSphereCollider::dCollideSphereBox(reference, box, expected)},
            {ray, reference->CollideWithRay(ray, expected)},
            {other, reference->CollideWithSphere(otherAsSphere, expected)},
        };
        for (const auto& [collider, n] : pairs) {
            ASSERT_TRUE(wheel->CanHandleCollision(collider));
            EXPECT_EQ(n, wheel->Collide(collider, contacts));
        }
        ASSERT_EQ(expected.size(), contacts.size());
        ASSERT_EQ(4u, contacts.size()) << "every pair touches";
        for (size_t i = 0; i < contacts.size(); ++i) {
            ExpectNear(expected[i].pos, contacts[i].pos);
            ExpectNear(expected[i].normal, contacts[i].normal);
            EXPECT_FLOAT_EQ(expected[i].depth, contacts[i].depth);
            EXPECT_EQ(0, contacts[i].side1);
            EXPECT_EQ(0, contacts[i].side2);
        }
        contacts.clear();
    }
}

TEST_F(WheelTest, ThePairTableListsFivePartners) {
    auto* wheel = Wheel({});
    // The plane is the fifth partner beside the sphere, box, ray and wheel accepted in the test
    // above.
    EXPECT_TRUE(wheel->CanHandleCollision(Make<GVPlaneCollider>({})));
    auto* capsule = Make<GVCapsuleCollider>({});
    EXPECT_FALSE(wheel->CanHandleCollision(capsule));
    // A partner the wheel does not handle gives no contacts, even when the query is made directly.
    EXPECT_EQ(0, wheel->Collide(capsule, contacts));
    // The plane, sphere and box decline a wheel, so the wheel handles those pairs whoever reports first.
    EXPECT_FALSE(Make<GVPlaneCollider>({})->CanHandleCollision(wheel));
    EXPECT_FALSE(Make<GVSphereCollider>({})->CanHandleCollision(wheel));
    EXPECT_FALSE(Make<GVBoxCollider>({})->CanHandleCollision(wheel));
    EXPECT_FALSE(Make<GVRayCollider>({})->CanHandleCollision(wheel));
}

TEST_F(WheelTest, TheProxySpheresAreHiddenAndNeverTakePart) {
    auto* wheel = Wheel({});
    auto* wheel2 = Wheel({5, 0, 0});
    std::vector<SceneObject*> helpers;
    for (engine::Transform* child : world->transform()->children())
        if (child->sceneObject()->name().rfind("WheelHelper", 0) == 0) helpers.push_back(child->sceneObject());
    ASSERT_EQ(2u, helpers.size()) << "shared by every wheel";
    EXPECT_EQ("WheelHelperA", helpers[0]->name());
    EXPECT_EQ("WheelHelperB", helpers[1]->name());
    for (SceneObject* helper : helpers) {
        EXPECT_FALSE(helper->activeInHierarchy());
        auto* proxy = helper->GetComponent<GVSphereCollider>();
        ASSERT_NE(nullptr, proxy);
        EXPECT_FALSE(proxy->enabled());
        // The id stays at -1 because the collider never joins the world's list, so it cannot be
        // paired with anything in the scene.
        EXPECT_EQ(-1, proxy->colliderId) << "never registered";
        EXPECT_FALSE(helper->GetComponent<engine::SphereCollider>()->enabled());
    }
    for (const auto& c : world->colliders) EXPECT_TRUE(c.get() == wheel || c.get() == wheel2);
    // Gone with the world's object: a query makes new ones under the new world.
    engine::Object::DestroyImmediate(world->sceneObject());
    world = SceneObject::Create("World 2")->AddComponent<GVEngine>();
    auto* sphere = Make<GVSphereCollider>({0, 0.7f, 0});
    sphere->radius = 0.2f;
    // The centres are 0.7 apart and the radii add up to 0.6 + 0.2 = 0.8, so the pair touches once.
    EXPECT_EQ(1, wheel->Collide(sphere, contacts));
    EXPECT_EQ(2, world->transform()->childCount());
}

// Records the path of each asset the mesh builder creates and keeps the mesh itself, so a test can
// compare it with the one on display.
class RecordingEditor : public IGVUtilsEditor {
public:
    std::vector<std::string> paths;
    std::shared_ptr<engine::Mesh> stored;
    void DisplayProgressBar(std::string_view, std::string_view, float) override {}
    void ClearProgressBar() override {}

protected:
    std::shared_ptr<void> LoadAssetAtPath(std::string_view, std::type_index) override { return nullptr; }
    void SetDirty(const AssetRef&) override {}
    void CreateAsset(const AssetRef& asset, std::string_view path) override {
        paths.emplace_back(path);
        // The object arrives as an untyped pointer, so the cast is valid only after the type has
        // been checked.
        if (asset.type == typeid(engine::Mesh)) stored = std::static_pointer_cast<engine::Mesh>(asset.object);
    }
};

TEST_F(WheelTest, InitialisationSizesTheTriggerFillsTheTorusMassAndBuildsTheMesh) {
    auto* go = SceneObject::Create("Wheel");
    auto* platform = go->AddComponent<engine::SphereCollider>();
    auto* mb = go->AddComponent<GVMassBehaviour>();
    auto* wheel = go->AddComponent<GVWheelCollider>();
    world->ResetTransformsAndInitColliders();

    // The platform sphere must enclose the whole wheel, hence 0.5 + 0.1.
    EXPECT_FLOAT_EQ(0.6f, platform->radius());
    EXPECT_TRUE(platform->isTrigger());
    EXPECT_NEAR(0.049348f, mb->mass.mass, 1e-6f) << "density 1";
    EXPECT_NEAR(0.0064769f, mb->mass.I.m[0][0], 1e-6f);
    EXPECT_NEAR(0.0127071f, mb->mass.I.m[2][2], 1e-6f) << "about the axle";
    auto* filter = go->GetComponent<engine::MeshFilter>();
    ASSERT_NE(nullptr, filter) << "added for the display mesh";
    const std::shared_ptr<engine::Mesh> torus = filter->sharedMesh();
    ASSERT_NE(nullptr, torus);
    EXPECT_EQ(800, torus->vertexCount());
    // Each of the 800 vertices starts one quad of two triangles, which makes 800 * 6 = 4800
    // indices.
    EXPECT_EQ(4800u, torus->triangles().size());
    EXPECT_EQ(800u, torus->normals().size());
    // The base bounds of the platform sphere: a cube holding the sphere around its world box.
    EXPECT_NEAR(1.03923f, wheel->GetBounds(engine::Matrix4x4::identity).extents.x, 1e-4f);

    mb->computeMode = Mode::ValueIsFinalMass;
    mb->value = 8;
    wheel->generateMesh = false;
    // The changed mass settings take effect in the next setup pass; the wheel is switched off and
    // on again before it.
    wheel->setEnabled(false);
    wheel->setEnabled(true);
    world->ResetTransformsAndInitColliders();
    EXPECT_FLOAT_EQ(8.0f, mb->mass.mass);
    // With mass 8 the factors are 8 / 8 = 1 and 8 / 4 = 2, which gives 1.05 and 2.06. The ratio to
    // the mass matches the first pass: 2.06 / 8 and 0.0127071 / 0.049348 are both 0.2575.
    EXPECT_FLOAT_EQ(1.0f * (4 * 0.25f + 5 * 0.01f), mb->mass.I.m[1][1]);
    EXPECT_FLOAT_EQ(2.0f * (4 * 0.25f + 3 * 0.01f), mb->mass.I.m[2][2]);
    EXPECT_EQ(torus, filter->sharedMesh()) << "not built again";
    // The second pass finds the filter added by the first one and does not add another.
    EXPECT_EQ(1u, go->GetComponents<engine::MeshFilter>().size());
}

TEST_F(WheelTest, TheTorusMeshLiesOnTheTubeAndCanBeStoredAsAnAsset) {
    auto* wheel = Wheel({3, 4, 5}, Quaternion::Euler(10, 20, 30), 0.4f, 0.15f);
    RecordingEditor editor;
    // Works without a setup pass. Because an editor is given, the mesh is stored as an asset as
    // well as shown.
    wheel->GenerateMesh(8, 6, &editor);
    ASSERT_EQ(std::vector<std::string>{"assets/Gravelin/drawstuff/meshes/torus.asset"}, editor.paths);
    auto* filter = wheel->GetComponent<engine::MeshFilter>();
    ASSERT_NE(nullptr, filter);
    EXPECT_EQ(filter->sharedMesh(), editor.stored);
    const engine::Mesh& mesh = *filter->sharedMesh();
    ASSERT_EQ(48, mesh.vertexCount());
    for (const Vector3& v : mesh.vertices()) {
        // Local space: every vertex is s from the centre circle.
        const float ring = std::sqrt(v.x * v.x + v.y * v.y);
        EXPECT_NEAR(0.15f, std::sqrt((ring - 0.4f) * (ring - 0.4f) + v.z * v.z), 1e-5f);
    }
    // Each ring around the tube has 6 vertices, so 0 and 1 are neighbours on the first ring, and 6
    // and 7 are their partners on the next. The quad is split into two triangles along the line
    // from 0 to 7.
    const std::vector<int> firstQuad = {0, 7, 1, 7, 0, 6};
    EXPECT_EQ(firstQuad, std::vector<int>(mesh.triangles().begin(), mesh.triangles().begin() + 6));
    // Normals point away from the centre circle, out of the tube.
    const Vector3 outward = mesh.normals()[0];
    EXPECT_GT(outward.x, 0.9f);

    engine::LogCapture log;
    // A count of zero is refused with a log message before the mesh on display is replaced.
    wheel->GenerateMesh(0, 20, nullptr);
    EXPECT_TRUE(log.Contains("at least one segment"));
    EXPECT_EQ(48, filter->sharedMesh()->vertexCount()) << "the mesh built before stays";
}

}  // namespace
