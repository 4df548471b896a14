/*
 * Checks ray, sphere-overlap and bounds queries against shapes whose answers can be worked out by
 * hand. A test builds its scene with the helpers of PhysicsScene.h, queries it and compares
 * distances, normals and collider names. Only the convex mesh test runs fixed steps; the others
 * query straight after building or moving objects, so a query must see the scene without a step in
 * between. Quad and Cube supply meshes whose winding sets the way their faces point, and
 * ShapeRayTest runs one scene against a table of rays.
 */
#include <memory>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "tests/engine_physics/PhysicsScene.h"

using namespace physics_test;

namespace {

/// A 2 × 2 quad in the plane z = 0 facing -z, with texture coordinates (0, 0) at (-1, -1) and (1, 1) at (1, 1).
std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->setVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    mesh->setUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Both triangles wind so that the cross product of their first two edges points along -z: for
    // 0, 2, 1 it is (2, 2, 0) x (2, 0, 0) = (0, 0, -4). Reversed indices would turn the face away
    // from rays travelling forward.
    mesh->setTriangles({0, 2, 1, 0, 3, 2});
    return mesh;
}

/// A unit cube centred on the origin (closed, outward faces).
std::shared_ptr<Mesh> Cube() {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> v;
    // The three bits of i pick the signs of x, y and z, so corner 5 (binary 101) is (0.5, -0.5,
    // 0.5). The triangle list below depends on this numbering.
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    mesh->setVertices(v);
    // Two triangles per face, in the order -z, +z, -y, +y, -x, +x.
    mesh->setTriangles({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                        2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    return mesh;
}

}  // namespace

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, LayerMask256SeesOnlyLayer8AndTheNearestHit) {
    StaticBox("Near", {0, 0, 2}, {1, 1, 1});
    SceneObject* prize = DynamicBox("Prize", {0, 0, 5});
    prize->setLayer(8);
    prize->GetComponent<Rigidbody>()->setUseGravity(false);
    StaticBox("Far", {0, 0, 8}, {1, 1, 1})->setLayer(8);
    RaycastHit hit;
    // 256 is 1 << 8, a mask with only layer 8 in it. The ray therefore ignores Near and stops at
    // Prize, whose front face is at 5 - 0.5 = 4.5, before it gets to Far.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit, 30.0f, 256));
    EXPECT_EQ(hit.collider()->sceneObject(), prize);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_TRUE(hit.point == Vector3(0, 0, 4.5f));
    EXPECT_TRUE(hit.normal == Vector3::back);
    EXPECT_EQ(hit.rigidbody(), prize->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform(), prize->transform());
    // A box has no triangles to name, so the index is -1; the mesh hit in the next test gives 0 or
    // more.
    EXPECT_EQ(hit.triangleIndex, -1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider()->name(), "Near");
    // The range of 4 ends half a unit short of the prize's face at 4.5. The next ray is long
    // enough, but its mask holds a layer that no object here uses.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward, 4.0f, 256));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward, 30.0f, 1 << 9));
}

TEST_F(QueryTest, TexturedQuadOnLayer8GivesTheInterpolatedUV) {
    SceneObject* screen = SceneObject::Create("Screen");
    screen->transform()->setPosition({0, 1, 5});
    // Doubling x makes the quad span x from -2 to 2, while y runs from 0 to 2 around its centre at
    // 1. The texture coordinates must follow the scaled shape.
    screen->transform()->setLocalScale({2, 1, 1});
    screen->setLayer(8);
    screen->AddComponent<MeshCollider>()->setSharedMesh(Quad());
    StaticBox("Glass", {1, 1, 2}, {1, 1, 0.1f});  // nearer, on the default layer
    StaticBox("Behind", {0, 1, 7}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 0.8f, 0}, Vector3::forward, hit, 30.0f, 256));
    EXPECT_EQ(hit.collider()->name(), "Screen");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_TRUE(hit.normal == Vector3::back);
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);  // x = 1 is halfway across the right half of a 4 m quad
    // The ray's height of 0.8 on a quad reaching from y = 0 to y = 2 gives 0.8 / 2 = 0.4.
    EXPECT_NEAR(hit.textureCoord.y, 0.4f, 1e-4f);
    EXPECT_GE(hit.triangleIndex, 0);
    float weights = hit.barycentricCoordinate.x + hit.barycentricCoordinate.y + hit.barycentricCoordinate.z;
    EXPECT_NEAR(weights, 1.0f, 1e-5f);
    // From behind the quad the ray passes its back face and meets the box.
    ASSERT_TRUE(Physics::Raycast({0, 1, 10}, Vector3::back, hit));
    EXPECT_EQ(hit.collider()->name(), "Behind");
    // This ray starts between the box, which begins at z = 6.5, and the quad at z = 5, so the
    // quad's back face is all that lies ahead and nothing is hit.
    EXPECT_FALSE(Physics::Raycast({0, 1, 6}, Vector3::back, 10.0f));
}

TEST_F(QueryTest, RaycastAllIsSortedAndSkipsTriggersUnlessAsked) {
    // C is created before A, so the expected order can only come from sorting by distance.
    StaticBox("C", {0, 0, 9}, {1, 1, 1});
    StaticBox("A", {0, 0, 3}, {1, 1, 1});
    SceneObject* zone = StaticBox("Zone", {0, 0, 6}, {1, 1, 1});
    zone->GetComponent<Collider>()->setIsTrigger(true);
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider()->name());
        return out;
    };
    EXPECT_EQ(names(Physics::RaycastAll(Ray({0, 0, 0}, Vector3::forward))), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(names(Physics::RaycastAll(Ray({0, 0, 0}, Vector3::forward), 100, Physics::AllLayers,
                                        TriggerQuery::Collide)),
              (std::vector<std::string>{"A", "Zone", "C"}));
    // This changes what a query does when it passes no TriggerQuery. An explicit
    // TriggerQuery::Ignore, as in the last raycast, still overrides it.
    Physics::setQueriesHitTriggers(true);
    RaycastHit hit;
    // Starting at z = 4.5 puts A behind the ray, leaving Zone at 5.5 as the nearest candidate and
    // C at 8.5 after it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 4.5f}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider()->name(), "Zone");
    ASSERT_TRUE(Physics::Raycast({0, 0, 4.5f}, Vector3::forward, hit, 10, Physics::AllLayers,
                                 TriggerQuery::Ignore));
    EXPECT_EQ(hit.collider()->name(), "C");
}

TEST_F(QueryTest, ARayStartingInsideAColliderPassesThroughIt) {
    // The room spans -2 to 2 on each axis, so the ray begins inside it and must not report the
    // wall it leaves through.
    StaticBox("Room", {0, 0, 0}, {4, 4, 4});
    StaticBox("Outside", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider()->name(), "Outside");
}

// One row of the ray table: the collider expected, the ray to cast, and the distance and normal it
// must return.
struct ShapeCase {
    const char* name;
    Vector3 origin, direction;
    float distance;
    Vector3 normal;
};

class ShapeRayTest : public QueryTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeRayTest, PrimitivesAreHitExactly) {
    SceneObject* ball = DynamicSphere("Ball", {0, 0, 0}, 1.0f);
    ball->GetComponent<Rigidbody>()->setIsKinematic(true);
    SceneObject* pill = SceneObject::Create("Pill");
    pill->transform()->setPosition({10, 0, 0});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->setRadius(0.5f);
    capsule->setHeight(3.0f);
    // Direction 0 lays the capsule along x. Its height includes the round ends, so it reaches 3 /
    // 2 = 1.5 either side of x = 10.
    capsule->setDirection(0);
    SceneObject* box = StaticBox("Box", {-10, 0, 0}, {2, 2, 2});
    // Turned by 45 degrees, the box points an edge at -z, at a distance of sqrt(2) from its
    // centre.
    box->transform()->setRotation(Quaternion::Euler(0, 45, 0));
    const ShapeCase& c = GetParam();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
    EXPECT_EQ(hit.collider()->name(), std::string(c.name));
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_LT((hit.normal - c.normal).magnitude(), 1e-4f);
}

// The second ball ray meets the unit sphere at x = 0.6, where z = -0.8, after 5 - 0.8 = 4.2. The
// pill's end at x = 11.5 is 3.5 from 15. The box ray runs 0.3 beside the centre, where the slanted
// face has receded from sqrt(2) to sqrt(2) - 0.3, hence 5.3 - sqrt(2).
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeRayTest,
    ::testing::Values(ShapeCase{"Ball", {0, 5, 0}, {0, -1, 0}, 4.0f, {0, 1, 0}},
                      ShapeCase{"Ball", {0.6f, 0, -5}, {0, 0, 1}, 5.0f - 0.8f, {0.6f, 0, -0.8f}},
                      ShapeCase{"Pill", {10, 5, 0}, {0, -1, 0}, 4.5f, {0, 1, 0}},
                      ShapeCase{"Pill", {15, 0, 0}, {-1, 0, 0}, 3.5f, {1, 0, 0}},
                      ShapeCase{"Box", {-9.7f, 0, -5}, {0, 0, 1}, 5.3f - std::sqrt(2.0f),
                                {std::sqrt(0.5f), 0, -std::sqrt(0.5f)}}));

TEST_F(QueryTest, OverlapSphereListsTouchingCollidersInOrder) {
    StaticBox("B", {2, 0, 0}, {1, 1, 1});
    StaticBox("A", {-1.2f, 0, 0}, {1, 1, 1});
    StaticBox("Far", {5, 0, 0}, {1, 1, 1});
    StaticBox("Masked", {0, 1, 0}, {1, 1, 1})->setLayer(3);
    // B's nearest face is 1.5 away and A's 0.7, both within 1.6. Masked touches the sphere too,
    // and only the cleared bit 3 keeps it out.
    auto found = Physics::OverlapSphere({0, 0, 0}, 1.6f, ~(1 << 3));
    ASSERT_EQ(found.size(), 2u);
    // B comes first although A is nearer: the order is that of creation, not of distance.
    EXPECT_EQ(found[0]->name(), "B");
    EXPECT_EQ(found[1]->name(), "A");
    EXPECT_TRUE(Physics::CheckSphere({5, 0, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({5, 2, 0}, 0.1f));
}

TEST_F(QueryTest, BoundsFollowTheShapeAndAreEmptyWhenDisabled) {
    SceneObject* pill = SceneObject::Create("Pill");
    pill->transform()->setPosition({1, 2, 3});
    pill->transform()->setRotation(Quaternion::Euler(0, 0, 90));  // its y axis along world -x
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->setHeight(4);
    Bounds b = capsule->bounds();
    EXPECT_TRUE(b.center == Vector3(1, 2, 3));
    // Half the height of 4 now lies along x, and the radius of 0.5 fills the other two axes.
    EXPECT_LT((b.extents - Vector3(2, 0.5f, 0.5f)).magnitude(), 1e-5f);
    capsule->setEnabled(false);
    EXPECT_TRUE(capsule->bounds().size() == Vector3::zero);
}

TEST_F(QueryTest, ConvexMeshBodiesRestAndConcaveOnesAreRefused) {
    StaticBox("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject* cube = SceneObject::Create("Cube");
    cube->transform()->setPosition({0, 2, 0});
    auto* mc = cube->AddComponent<MeshCollider>();
    mc->setConvex(true);
    mc->setSharedMesh(Cube());
    auto* rb = cube->AddComponent<Rigidbody>();
    rb->SetDensity(3.0f);
    // A unit cube has volume 1, so the mass equals the density; this also shows that the mesh's
    // volume was measured properly.
    EXPECT_NEAR(rb->mass(), 3.0f, 1e-3f);
    Steps(150);
    // The floor's top is at y = 0, so a cube at rest has its centre at 0.5 and its top at 1.
    EXPECT_NEAR(cube->transform()->position().y, 0.5f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider(), mc);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.02f);

    LogCapture log;
    SceneObject* bad = SceneObject::Create("Bad");
    bad->transform()->setPosition({3, 2, 0});
    bad->AddComponent<MeshCollider>()->setSharedMesh(Cube());
    bad->AddComponent<Rigidbody>();
    Steps(1);
    EXPECT_TRUE(log.Contains("Non-convex MeshCollider"));
    // Four units down from y = 5 ends at y = 1, above the floor, so only the cube could be hit.
    // Its shape was refused for a dynamic body; once kinematic, the same mesh is accepted and
    // found without another step.
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, Vector3::down, 4.0f));
    bad->GetComponent<Rigidbody>()->setIsKinematic(true);
    EXPECT_TRUE(Physics::Raycast({3, 5, 0}, Vector3::down, 4.0f));
}

TEST_F(QueryTest, QueriesSeeTransformsAsTheyAreNow) {
    SceneObject* box = StaticBox("Box", {0, 0, 5}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward));
    // No step runs between the move and the next query, so the query itself has to pick up the new
    // position.
    box->transform()->setPosition({3, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::forward));
    box->setLayer(2);  // "Ignore Raycast" is outside the default mask
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, Vector3::forward));
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, Vector3::forward, 10.0f, Physics::AllLayers));
}
