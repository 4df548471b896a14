/*
 * Checks the contact routines for boxes, spheres, planes and rays against values worked out by
 * hand. The tests place bare colliders and mostly call a pair routine directly, with no world and
 * no frames, so positions change only when a test moves something. One test goes through a
 * collision record instead, to see which collider of a pair takes charge. Throughout, the contact
 * normal points from the second collider towards the first, or is zero where no direction can be
 * found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVPlaneCollider.h"
#include "physics/collision/GVRayCollider.h"
#include "physics/collision/GVSphereCollider.h"
#include "physics/dynamics/GVCollision.h"

using engine::SceneObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using namespace GV;

namespace {

// Makes colliders without bodies or trigger volumes, since the routines under test are handed
// their pair directly.
class PairTest : public ::testing::Test {
protected:
    // Shared output of the pair routines. They append to it, so a test either clears it between
    // cases or reads the next index on purpose.
    std::vector<GVContactGeom> contacts;

    void SetUp() override { engine::Runtime::Reset(); }
    void TearDown() override { engine::Runtime::Reset(); }

    template <class T>
    T* Make(Vector3 position, Quaternion rotation = Quaternion::identity) {
        auto* go = SceneObject::Create("Collider");
        go->transform()->SetPositionAndRotation(position, rotation);
        return go->AddComponent<T>();
    }
    // The size is the full edge length, so the default box reaches 0.5 from its centre.
    GVBoxCollider* Box(Vector3 position, Vector3 size = Vector3::one, Quaternion rotation = Quaternion::identity) {
        auto* box = Make<GVBoxCollider>(position, rotation);
        box->size = size;
        return box;
    }
    GVSphereCollider* Sphere(Vector3 position, float radius) {
        auto* sphere = Make<GVSphereCollider>(position);
        sphere->radius = radius;
        return sphere;
    }
    // A ray starts at its object's position and runs along the object's forward axis, hence the
    // look rotation. Its roll about that axis has no effect on the expected results.
    GVRayCollider* Ray(Vector3 origin, Vector3 direction, float length) {
        auto* ray = Make<GVRayCollider>(origin, Quaternion::LookRotation(direction));
        ray->length = length;
        return ray;
    }
};

// Compares with a tolerance of 1e-4 and also requires both side codes to be 0, as these pairs do
// not distinguish parts of a shape.
void ExpectContact(const GVContactGeom& c, Vector3 pos, Vector3 normal, float depth) {
    EXPECT_NEAR(pos.x, c.pos.x, 1e-4f);
    EXPECT_NEAR(pos.y, c.pos.y, 1e-4f);
    EXPECT_NEAR(pos.z, c.pos.z, 1e-4f);
    EXPECT_NEAR(normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(normal.z, c.normal.z, 1e-4f);
    EXPECT_NEAR(depth, c.depth, 1e-4f);
    EXPECT_EQ(0, c.side1);
    EXPECT_EQ(0, c.side2);
}

TEST_F(PairTest, BoxOnBoxFaceContacts) {
    // The lower box's top is at 0.5 and the upper box's underside at 0.9 - 0.5 = 0.4, which gives
    // the depth of 0.1.
    auto* lower = Box({0, 0, 0});
    auto* upper = Box({0, 0.9f, 0});
    Vector3 normal;
    float depth;
    int code;
    ASSERT_EQ(4, GVBoxCollider::dBoxBox(lower, upper, normal, depth, code, contacts));
    EXPECT_EQ(2, code) << "the later face axis 5 with the same score does not replace axis 2";
    EXPECT_NEAR(0.1f, depth, 1e-6f);
    contacts.clear();
    ASSERT_EQ(4, GVBoxCollider::dCollideBoxBox(lower, upper, contacts));
    // The points lie on the upper box's underside, y = 0.4, not on the lower box's top. Their
    // order is checked as well.
    const Vector3 expected[] = {{0.5f, 0.4f, 0.5f}, {0.5f, 0.4f, -0.5f}, {-0.5f, 0.4f, -0.5f}, {-0.5f, 0.4f, 0.5f}};
    for (int i = 0; i < 4; ++i) ExpectContact(contacts[i], expected[i], {0, -1, 0}, 0.1f);

    contacts.clear();
    upper->transform()->setPosition({0, 1, 0});
    // Boxes that just touch still give four contacts, with a depth of exactly 0. Two touching
    // spheres give none.
    ASSERT_EQ(4, GVBoxCollider::dCollideBoxBox(lower, upper, contacts)) << "touching boxes";
    for (const auto& c : contacts) {
        EXPECT_NEAR(0.5f, c.pos.y, 1e-6f);
        EXPECT_EQ(0.0f, c.depth);
    }
    contacts.clear();
    upper->transform()->setPosition({0, 1.01f, 0});
    // A gap of 0.01 separates the boxes, and the output must be left untouched.
    EXPECT_EQ(0, GVBoxCollider::dCollideBoxBox(lower, upper, contacts));
    EXPECT_TRUE(contacts.empty());
}

TEST_F(PairTest, BoxOnBoxKeepsEveryPointOfTheClippedFace) {
    auto* lower = Box({0, 0, 0}, {1.2f, 1.2f, 1.2f});
    auto* upper = Box({0, 1.1f, 0}, {1.2f, 1.2f, 1.2f}, Quaternion::AngleAxis(45, Vector3::up));
    Vector3 normal;
    float depth;
    int code;
    // A square turned by 45 degrees over an equal square overlaps it in an octagon, and none of
    // its eight corners may be dropped. The depth is 0.6 - (1.1 - 0.6) = 0.1.
    ASSERT_EQ(8, GVBoxCollider::dBoxBox(lower, upper, normal, depth, code, contacts));
    EXPECT_EQ(2, code);
    EXPECT_NEAR(0.1f, depth, 1e-5f);
    // Half the diagonal of the turned face, about 0.849. Its edges satisfy |x| + |z| = 0.849, and
    // the octagon's corners are where they cross the other square's sides, such as (0.6, 0.249).
    const float diagonal = 0.6f * std::sqrt(2.0f);
    for (const auto& c : contacts) {
        EXPECT_NEAR(0.5f, c.pos.y, 1e-5f);
        EXPECT_NEAR(0.1f, c.depth, 1e-5f);
        EXPECT_LE(std::fabs(c.pos.x), 0.6f + 1e-5f);
        EXPECT_LE(std::fabs(c.pos.z), 0.6f + 1e-5f);
        EXPECT_NEAR(diagonal, std::fabs(c.pos.x) + std::fabs(c.pos.z), 1e-4f) << "an octagon corner";
    }
}

TEST_F(PairTest, CrossingEdgesGiveOneContactMidway) {
    // Turned about z, the lower box has an edge on top along z at 0.7071. The upper one, turned
    // about x, has an edge below along x at 1.4 - 0.7071 = 0.6929. They cross above the origin.
    auto* lower = Box({0, 0, 0}, Vector3::one, Quaternion::AngleAxis(45, {0, 0, 1}));
    auto* upper = Box({0, 1.4f, 0}, Vector3::one, Quaternion::AngleAxis(45, {1, 0, 0}));
    Vector3 normal;
    float depth;
    int code;
    ASSERT_EQ(1, GVBoxCollider::dBoxBox(lower, upper, normal, depth, code, contacts));
    // Codes above 6 stand for a pair of edges; the face contacts in the tests above report 2.
    EXPECT_GT(code, 6);
    const float overlap = std::sqrt(2.0f) - 1.4f;
    EXPECT_NEAR(overlap, depth, 1e-5f);
    EXPECT_NEAR(0.0f, contacts[0].pos.x, 1e-5f);
    // The contact lies halfway between the two edges: 0.7071 - 0.0142 / 2 = 0.7.
    EXPECT_NEAR(std::sqrt(0.5f) - overlap / 2, contacts[0].pos.y, 1e-5f);
    EXPECT_NEAR(0.0f, contacts[0].pos.z, 1e-5f);
    EXPECT_NEAR(1.0f, std::fabs(normal.y), 1e-5f);

    // Both start at 1, so that the zeros below prove that the routine wrote them. For directions
    // this close to parallel the solution would divide by about 0.000025, and the routine returns
    // 0 for both instead.
    float alpha = 1, beta = 1;
    GVBoxCollider::dLineClosestApproach({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Vector3(1, 0.005f, 0).normalized(), alpha,
                                        beta);
    EXPECT_EQ(0.0f, alpha) << "nearly parallel edges";
    EXPECT_EQ(0.0f, beta);
}

TEST_F(PairTest, RectangleClipOfAQuadrilateral) {
    const Vector2 inside[4] = {{-0.2f, -0.2f}, {-0.2f, 0.2f}, {0.2f, 0.2f}, {0.2f, -0.2f}};
    // Eight is the most a clip can give: each of the rectangle's four sides adds at most one
    // corner to the four of the quadrilateral.
    Vector2 out[8];
    ASSERT_EQ(4, GVBoxCollider::intersectRectQuad({1, 1}, inside, out));
    // A quadrilateral wholly inside comes back with its first corner unchanged, so the comparison
    // is exact.
    EXPECT_EQ(inside[0].x, out[0].x);
    const Vector2 away[4] = {{2, 2}, {2, 3}, {3, 3}, {3, 2}};
    EXPECT_EQ(0, GVBoxCollider::intersectRectQuad({1, 1}, away, out));
}

TEST_F(PairTest, BoxBoundsInAFrame) {
    auto* box = Box({1, 2, 3}, Vector3::one, Quaternion::AngleAxis(45, Vector3::up));
    const engine::Bounds bounds = box->GetBounds(engine::Matrix4x4::identity);
    EXPECT_EQ(Vector3(1, 2, 3), bounds.center);
    // Seen along x or z, a unit box turned by 45 degrees about y is as wide as its diagonal,
    // 1.414. Its height stays 1.
    EXPECT_NEAR(std::sqrt(2.0f), bounds.size().x, 1e-5f);
    EXPECT_NEAR(1.0f, bounds.size().y, 1e-5f);
    EXPECT_NEAR(std::sqrt(2.0f), bounds.size().z, 1e-5f);
    auto* sphere = Sphere({0, 1, 0}, 0.25f);
    // The matrix takes world positions into the frame, so moving down by 1 brings the sphere's
    // centre from (0, 1, 0) to the origin. The extents are half sizes, equal to the radius.
    const engine::Bounds cube = sphere->GetBounds(engine::Matrix4x4::Translate({0, -1, 0}));
    EXPECT_EQ(Vector3(0, 0, 0), cube.center);
    EXPECT_EQ(Vector3(0.25f, 0.25f, 0.25f), cube.extents);
}

TEST_F(PairTest, EachPairHasOneHandler) {
    auto* box = Box({0, 0, 0});
    auto* sphere = Sphere({0, 0.9f, 0}, 0.5f);
    auto* plane = Make<GVPlaneCollider>({0, -0.4f, 0});
    auto* ray = Ray({0, 5, 0}, Vector3::down, 10);
    // For each of these pairs at most one side accepts, so a pair is not handled twice. The sphere
    // takes the box, the ray takes the plane, and two planes have no handler.
    EXPECT_FALSE(box->CanHandleCollision(sphere));
    EXPECT_TRUE(sphere->CanHandleCollision(box));
    EXPECT_FALSE(plane->CanHandleCollision(ray));
    EXPECT_TRUE(ray->CanHandleCollision(plane));
    EXPECT_FALSE(sphere->CanHandleCollision(plane));
    EXPECT_FALSE(plane->CanHandleCollision(plane));

    GVCollision record;
    // The box is passed first, yet the record must swap the pair so that its handler becomes col0.
    // The normal then points up, towards the sphere.
    ASSERT_EQ(1, record.Collide(box, sphere));
    EXPECT_EQ(sphere, record.col0.get()) << "the sphere handles the pair";
    ExpectContact(record.contactGeoms[0], {0, 0.5f, 0}, {0, 1, 0}, 0.1f);
    // The record is emptied before it is used for another pair.
    record.Clear();
    // The box's underside is at -0.5 and the plane at -0.4, so all four lower corners are in
    // contact.
    EXPECT_EQ(4, record.Collide(box, plane));
    EXPECT_EQ(plane, record.col0.get());
}

TEST_F(PairTest, SphereAgainstSphereAndPoint) {
    auto* a = Sphere({0.8f, 0, 0}, 0.5f);
    auto* b = Sphere({0, 0, 0}, 0.5f);
    ASSERT_EQ(1, a->CollideWithSphere(b, contacts));
    // The depth is 0.5 + 0.5 - 0.8 = 0.2, and the point lies on the surface of the second sphere.
    ExpectContact(contacts[0], {0.5f, 0, 0}, {1, 0, 0}, 0.2f);
    a->transform()->setPosition({1, 0, 0});
    EXPECT_EQ(0, a->CollideWithSphere(b, contacts)) << "touching spheres";
    a->transform()->setPosition({0, 0, 0});
    ASSERT_EQ(1, a->CollideWithSphere(b, contacts));
    // Equal centres leave no direction to push in, so the normal is zero and the depth is the sum
    // of the radii. The index is 1 because the touching case added nothing.
    ExpectContact(contacts[1], {0, 0, 0}, {0, 0, 0}, 1.0f);
    EXPECT_EQ(0, a->CollideWithPoint({0.5f, 0, 0}, contacts)) << "a point on the surface";
    EXPECT_EQ(2u, contacts.size());
}

TEST_F(PairTest, SphereAgainstRaySegment) {
    auto* sphere = Sphere({0, 0, 0}, 1);
    // The ray is treated as a segment, and the expected position is its point nearest the sphere's
    // centre. In the last case that point is 2 away from a sphere of radius 1.
    const struct {
        Vector3 origin, direction;
        float length;
        int count;
        Vector3 pos;
    } cases[] = {
        {{-0.5f, 0.2f, 0}, {1, 0, 0}, 1, 1, {0, 0.2f, 0}},  // closest point inside, both ends inside too
        {{0.5f, 0, 0}, {1, 0, 0}, 3, 1, {0.5f, 0, 0}},      // closest point before the origin: the origin
        {{-3, 2, 0}, {1, 0, 0}, 6, 0, {}},
    };
    for (const auto& c : cases) {
        contacts.clear();
        auto* ray = Ray(c.origin, c.direction, c.length);
        ASSERT_EQ(c.count, sphere->CollideWithRay(ray, contacts)) << c.origin.ToString();
        // A miss leaves the vector empty, so there is no first contact to read.
        if (c.count) {
            EXPECT_EQ(c.pos, contacts[0].pos);
        }
    }
}

TEST_F(PairTest, SphereAgainstBox) {
    // With the centre outside, the depth is the radius minus the distance to the box: 1 - 0.5 =
    // 0.5 in the third case. With the centre inside, it is the radius plus the distance to the
    // nearest face: 0.2 + 0.1 = 0.3 in the first. A centre only 0.000001 above the face is too
    // close to give a direction, so the normal is zero and the depth the full radius. Touching at
    // 1.5 still counts, with depth 0.
    const struct {
        Vector3 box, boxSize, centre;
        float radius;
        int count;
        Vector3 pos, normal;
        float depth;
    } cases[] = {
        // Centre inside, 0.1 from the +x face and 0.3 from the others.
        {{-0.1f, 0, 0}, {0.4f, 0.6f, 0.6f}, {0, 0, 0}, 0.2f, 1, {0, 0, 0}, {1, 0, 0}, 0.3f},
        // Equally near +x and +y: x is chosen.
        {{0, 0, 0}, {1, 1, 1}, {0.3f, 0.3f, 0}, 0.1f, 1, {0.3f, 0.3f, 0}, {1, 0, 0}, 0.3f},
        {{0, 0, 0}, {1, 1, 1}, {0, 1, 0}, 1, 1, {0, 0.5f, 0}, {0, 1, 0}, 0.5f},
        {{0, 0, 0}, {1, 1, 1}, {0, 0.500001f, 0}, 1, 1, {0, 0.5f, 0}, {0, 0, 0}, 1.0f},
        {{0, 0, 0}, {1, 1, 1}, {0, 1.5f, 0}, 1, 1, {0, 0.5f, 0}, {0, 1, 0}, 0.0f},
        {{0, 0, 0}, {1, 1, 1}, {0, 1.6f, 0}, 1, 0, {}, {}, 0},
    };
    for (const auto& c : cases) {
        contacts.clear();
        auto* box = Box(c.box, c.boxSize);
        auto* sphere = Sphere(c.centre, c.radius);
        ASSERT_EQ(c.count, GVSphereCollider::dCollideSphereBox(sphere, box, contacts)) << c.centre.ToString();
        if (c.count) ExpectContact(contacts[0], c.pos, c.normal, c.depth);
    }
}

TEST_F(PairTest, PlaneAgainstSphereAndBox) {
    auto* plane = Make<GVPlaneCollider>({0, 0, 0});
    auto* sphere = Sphere({0, 0.4f, 0}, 0.5f);
    ASSERT_EQ(1, plane->CollideWithSphere(sphere, contacts));
    // The contact is the sphere's lowest point, 0.4 - 0.5 = -0.1, not a point on the plane.
    ExpectContact(contacts[0], {0, -0.1f, 0}, {0, -1, 0}, 0.1f);
    sphere->transform()->setPosition({0, 0.5f, 0});
    // Touching the plane is not a contact for a sphere.
    EXPECT_EQ(0, plane->CollideWithSphere(sphere, contacts));

    contacts.clear();
    auto* box = Box({0, 0.45f, 0});
    ASSERT_EQ(4, plane->CollideWithBox(box, contacts));
    // The corners are expected with x changing first and then z, at 0.45 - 0.5 = -0.05.
    const Vector3 corners[] = {{-0.5f, -0.05f, -0.5f}, {0.5f, -0.05f, -0.5f}, {-0.5f, -0.05f, 0.5f}, {0.5f, -0.05f, 0.5f}};
    for (int i = 0; i < 4; ++i) ExpectContact(contacts[i], corners[i], {0, -1, 0}, 0.05f);
    box->transform()->setPosition({0, 0.6f, 0});
    EXPECT_EQ(0, plane->CollideWithBox(box, contacts));
    // A corner pointing down into the plane.
    box->transform()->SetPositionAndRotation({0, 0.85f, 0}, Quaternion::FromToRotation({1, 1, 1}, Vector3::down));
    contacts.clear();
    // The corner is half a space diagonal, 0.866, from the centre and reaches -0.016. The next
    // corners stay about 0.56 above the plane, so there is exactly one contact.
    ASSERT_EQ(1, plane->CollideWithBox(box, contacts));
    EXPECT_NEAR(0.85f - std::sqrt(0.75f), contacts[0].pos.y, 1e-4f);
}

TEST_F(PairTest, RayAgainstBoxPlaneAndSphere) {
    // The box spans y from 3 to 4, so a ray coming down from 5 meets it after 1. The depth is the
    // length left beyond the hit: 2 - 1 = 1. A length of exactly 1 still hits with depth 0, and
    // 0.9 falls short.
    auto* box = Box({0, 3.5f, 0});
    const struct {
        float length;
        int count;
        float depth;
    } lengths[] = {{2, 1, 1}, {1, 1, 0}, {0.9f, 0, 0}};
    for (const auto& l : lengths) {
        contacts.clear();
        auto* ray = Ray({0, 5, 0}, Vector3::down, l.length);
        ASSERT_EQ(l.count, GVRayCollider::dCollideRayBox(ray, box, contacts)) << l.length;
        if (l.count) ExpectContact(contacts[0], {0, 4, 0}, {0, 1, 0}, l.depth);
    }
    contacts.clear();
    auto* inside = Ray({0, 3.5f, 0}, Vector3::up, 2);
    ASSERT_EQ(1, GVRayCollider::dCollideRayBox(inside, box, contacts));
    // The exit face, with the normal back along the ray.
    ExpectContact(contacts[0], {0, 4, 0}, {0, -1, 0}, 1.5f);

    auto* plane = Make<GVPlaneCollider>({0, 0, 0});
    contacts.clear();
    // A ray parallel to the plane and one pointing away from it both miss.
    EXPECT_EQ(0, GVRayCollider::dCollideRayPlane(Ray({0, 1, 0}, Vector3::right, 5), plane, contacts));
    EXPECT_EQ(0, GVRayCollider::dCollideRayPlane(Ray({0, 1, 0}, Vector3::up, 5), plane, contacts));
    ASSERT_EQ(1, GVRayCollider::dCollideRayPlane(Ray({0, 2, 0}, Vector3::down, 3), plane, contacts));
    ExpectContact(contacts[0], {0, 0, 0}, {0, 1, 0}, 1);
    // The plane is hit from below as well, and the normal turns to face the ray's origin. The
    // first contact was kept, so this one has index 1.
    ASSERT_EQ(1, GVRayCollider::dCollideRayPlane(Ray({0, -2, 0}, Vector3::up, 3), plane, contacts));
    ExpectContact(contacts[1], {0, 0, 0}, {0, -1, 0}, 1);

    auto* sphere = Sphere({10, 0, 0}, 1);
    contacts.clear();
    ASSERT_EQ(1, GVRayCollider::dCollideRaySphere(Ray({10, 0, -5}, Vector3::forward, 10), sphere, contacts));
    // The near side is at z = -1, 4 from the origin, which leaves 10 - 4 = 6.
    ExpectContact(contacts[0], {10, 0, -1}, {0, 0, -1}, 6);
    ASSERT_EQ(1, GVRayCollider::dCollideRaySphere(Ray({10, 0, 0}, Vector3::forward, 10), sphere, contacts));
    // From the centre the ray can only meet the far side, 1 away. The normal points back along the
    // ray, as in the box case.
    ExpectContact(contacts[1], {10, 0, 1}, {0, 0, -1}, 9);
    // This ray ends at z = -2, one short of the sphere; the next passes 3 above a centre whose
    // radius is 1.
    EXPECT_EQ(0, GVRayCollider::dCollideRaySphere(Ray({10, 0, -5}, Vector3::forward, 3), sphere, contacts));
    EXPECT_EQ(0, GVRayCollider::dCollideRaySphere(Ray({10, 3, -5}, Vector3::forward, 10), sphere, contacts));
}

}  // namespace
