/*
 * Checks the contacts a box makes with single triangles: their number, place, depth, normal and
 * tags. A query is first bound to one box and one contact list, then takes the triangles one by
 * one and appends to that list. It also records which axis gave the contact or which one separated
 * the pair, so the tests can tell why a result came out and not just what it was. Axis 1 is the
 * triangle's normal, the box's own axes start at 2, and the numbers from 5 up pair a box axis with
 * a triangle edge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVTrimeshBoxColliderData.h"

using engine::SceneObject;
using engine::Quaternion;
using engine::Vector3;
using namespace GV;
using Query = GVTrimeshCollider::TrimeshBoxColliderData;

namespace {

class BoxTriangleTest : public ::testing::Test {
protected:
    std::vector<GVContactGeom> contacts;
    Query query;

    // The tests do not delete the boxes they create; this reset before and after each test is the
    // cleanup the fixture relies on.
    void SetUp() override { engine::Runtime::Reset(); }
    void TearDown() override { engine::Runtime::Reset(); }

    GVBoxCollider* Box(Vector3 position, Quaternion rotation = Quaternion::identity) {
        auto* go = SceneObject::Create("Box");
        go->transform()->SetPositionAndRotation(position, rotation);
        return go->AddComponent<GVBoxCollider>();
    }
    int Test(GVBoxCollider* box, std::initializer_list<std::array<Vector3, 3>> triangles) {
        // Must come before the first triangle, since it ties the query to this box and list and
        // starts its count afresh for each call.
        query.SetupInitialContext(box, contacts);
        int n = 0, index = 0;
        // The running count goes in and comes back out, so later triangles build on the contacts
        // of earlier ones. The index passed here is what ends up in side1 of the new contacts.
        for (const auto& t : triangles) n = query.TestCollisionForSingleTriangle(n, index++, t.data());
        return query.m_NumContacts;
    }
};

// Front faces up: (T1 - T0) x (T2 - T0) points along +y.
const std::array<Vector3, 3> kLarge = {Vector3(-10, 0, -10), Vector3(-10, 0, 30), Vector3(30, 0, -10)};

void ExpectNear(Vector3 expected, Vector3 actual, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << what;
}

TEST_F(BoxTriangleTest, ABoxRestingOnALargeTriangleGetsItsFourLowerCorners) {
    // Zero penetration is the boundary case: a box that just touches the triangle still gets four
    // contacts, each with depth 0. At 0.05 the centre is at 0.45, so the lower face lies at y =
    // -0.05.
    for (float penetration : {0.05f, 0.0f}) {
        contacts.clear();
        auto* box = Box({0, 0.5f - penetration, 0});
        ASSERT_EQ(4, Test(box, {kLarge})) << penetration;
        EXPECT_EQ(1, query.m_iBestAxis) << "the triangle normal is tested first and wins the tie with the box face";
        for (const GVContactGeom& c : contacts) {
            ExpectNear({0, -1, 0}, c.normal, "normal");
            EXPECT_NEAR(penetration, c.depth, 1e-5f);
            EXPECT_NEAR(-penetration, c.pos.y, 1e-5f);
            EXPECT_NEAR(0.5f, std::fabs(c.pos.x), 1e-5f);
            EXPECT_NEAR(0.5f, std::fabs(c.pos.z), 1e-5f);
            EXPECT_EQ(0, c.side1);
            EXPECT_EQ(-1, c.side2);
        }
    }
}

TEST_F(BoxTriangleTest, ASmallTriangleUnderTheBoxFaceGivesItsCorners) {
    auto* box = Box({0, 0.45f, 0});
    const std::array<Vector3, 3> small = {Vector3(-0.2f, 0, -0.2f), Vector3(-0.2f, 0, 0.2f), Vector3(0.2f, 0, -0.2f)};
    ASSERT_EQ(3, Test(box, {small}));
    EXPECT_EQ(1, query.m_iBestAxis) << "the normal ties with the box face and is tested first";
    // The box face clipped to the triangle's prism: the triangle's corners on the box's lower face.
    for (const GVContactGeom& c : contacts) {
        // Compares in the horizontal plane only, because the contact lies 0.05 below the corner it
        // belongs to. Exactly one match rules out a contact that fits no corner.
        int matches = 0;
        for (const Vector3& corner : small)
            matches += (Vector3(c.pos.x, 0, c.pos.z) - corner).magnitude() < 1e-4f ? 1 : 0;
        EXPECT_EQ(1, matches);
        EXPECT_NEAR(-0.05f, c.pos.y, 1e-5f);
        EXPECT_NEAR(0.05f, c.depth, 1e-5f);
        ExpectNear({0, -1, 0}, c.normal, "normal");
    }
}

TEST_F(BoxTriangleTest, SeparatedAndDegenerateTriangles) {
    // The large triangle's long edge is the line x + z = 20, with its ends at x = 30 and z = 30. A
    // box at x = 45 is past every corner, while one at x = 30 still overlaps the triangle's x
    // range and is separated only across the long edge.
    const struct {
        Vector3 position;
        int exitAxis;
        const char* what;
    } cases[] = {
        {{45, 0, 0}, 2, "beside the triangle: the box's x axis separates"},
        {{30, 0, 0}, 10, "beyond the long edge: the box's y axis across that edge separates"},
        {{0, 5, 0}, 1, "far above the front"},
        {{0, -3, 0}, 3, "well behind the front: the normal gives a depth, the box's y axis separates"},
    };
    for (const auto& c : cases) {
        contacts.clear();
        EXPECT_EQ(0, Test(Box(c.position), {kLarge})) << c.what;
        EXPECT_EQ(c.exitAxis, query.m_iExitAxis) << c.what;
    }
    contacts.clear();
    // Three equal points span no face and no edge, so there is no contact, and the exit axis stays
    // at -1 because no axis is named as the separating one.
    const Vector3 p(0, 0.2f, 0);
    EXPECT_EQ(0, Test(Box({0, 0.45f, 0}), {{p, p, p}}));
    EXPECT_EQ(-1, query.m_iExitAxis);
}

TEST_F(BoxTriangleTest, ABoxEdgeAcrossATriangleEdgeGivesOneContactMidway) {
    // The box stands on its edge along z, 0.1 below the triangle's edge along x; the triangle slopes away.
    auto* box = Box({0, std::sqrt(0.5f) - 0.1f, 0}, Quaternion::AngleAxis(45, {0, 0, 1}));
    // The turned box reaches sqrt(0.5) below its centre, which puts its lowest edge at y = -0.1.
    // The triangle's edge is at y = 0, so the depth is 0.1 and the midpoint lies at y = -0.05.
    ASSERT_EQ(1, Test(box, {{Vector3(-5, 0, 0), Vector3(5, 0, 0), Vector3(0, -5, -5)}}));
    EXPECT_GE(query.m_iBestAxis, 5);
    ExpectNear({0, -0.05f, 0}, contacts[0].pos, "midway between the box edge and the triangle edge");
    EXPECT_NEAR(0.1f, contacts[0].depth, 1e-4f);
    ExpectNear({0, -1, 0}, contacts[0].normal, "from the box toward the triangle");
}

TEST_F(BoxTriangleTest, APointOnASharedEdgeIsMadeOnceAndEachTriangleTagsItsOwn) {
    // Two coplanar triangles meeting along z = 0.2 under the box's lower face.
    auto* box = Box({0, 0.45f, 0});
    // The box covers x and z from -0.5 to 0.5. The first triangle gives corners at z = -0.5 and z
    // = 0.2, the second at z = 0.2 and z = 0.5. The two at z = 0.2 coincide, which leaves 4 + 2 =
    // 6.
    const int n = Test(box, {{Vector3(-10, 0, -10), Vector3(-10, 0, 0.2f), Vector3(10, 0, 0.2f)},
                             {Vector3(-10, 0, 0.2f), Vector3(-10, 0, 10), Vector3(10, 0, 0.2f)}});
    ASSERT_EQ(6, n) << "4 from the first triangle, 2 more from the second: the edge points are not repeated";
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(i < 4 ? 0 : 1, contacts[i].side1) << i;
        EXPECT_EQ(-1, contacts[i].side2);
        EXPECT_NEAR(0.05f, contacts[i].depth, 1e-5f);
    }
    EXPECT_NEAR(0.5f, contacts[4].pos.z, 1e-5f);
    EXPECT_NEAR(0.5f, contacts[5].pos.z, 1e-5f);
}

TEST_F(BoxTriangleTest, ContactsAlreadyInTheListAreLeftAlone) {
    // The list may already hold a point at a box corner: it is neither retagged nor taken for a repeat.
    contacts.push_back({{0.5f, -0.05f, 0.5f}, {0, -1, 0}, 1.0f, 7, 7});
    // The returned count covers the query's own four contacts, while the list holds five with the
    // one that was there before.
    ASSERT_EQ(4, Test(Box({0, 0.45f, 0}), {kLarge}));
    ASSERT_EQ(5u, contacts.size());
    EXPECT_EQ(7, contacts[0].side1);
    EXPECT_EQ(7, contacts[0].side2);
    for (size_t i = 1; i < contacts.size(); ++i) EXPECT_EQ(0, contacts[i].side1);
}

}  // namespace
