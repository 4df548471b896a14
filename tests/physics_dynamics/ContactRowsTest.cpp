/*
 * Builds the constraint rows of a single contact between two bodies and checks their directions,
 * bounds and links against hand-worked numbers. No frame is run: a test sets the surface and the
 * velocities, and Build attaches the contact, asks for the row count, prefills that many rows and
 * has the contact fill them. Row 0 is the normal, followed by the friction rows and then the
 * rolling rows, where the surface asks for them. The rows, the contact and the surface are shared
 * by successive builds within a test.
 */
#include <vector>

#include "WorldFixture.h"
#include "physics/dynamics/GVContact.h"
#include "physics/dynamics/GVSolver.h"

using engine::SceneObject;
using engine::Vector3;
using namespace GV;
using namespace gvtest;
using Mode = GVSurfaceParameters::Mode;

namespace {

class ContactRowsTest : public WorldTest {
protected:
    GVEngine* world = nullptr;
    GVSurfaceParameters* surface = nullptr;
    GVRigidbody* a = nullptr;
    GVRigidbody* b = nullptr;
    GVContact* contact = nullptr;
    // Has to hold the largest count that a test asks for, which is six.
    std::vector<Constraint> rows = std::vector<Constraint>(8);

    void SetUp() override {
        WorldTest::SetUp();
        world = MakeWorld();
        surface = world->GetComponent<GVSurfaceParameters>();
        a = MakeBody("A", {0, 1, 0});
        b = MakeBody("B", {0, 0, 0});
        contact = SceneObject::Create("Contact")->AddComponent<GVContact>();
        contact->contactInfo.surface = surface;
        // The point lies midway between the bodies, with the normal pointing up towards the first
        // one and a depth of 0.1.
        contact->contactGeom = {{0, 0.5f, 0}, {0, 1, 0}, 0.1f, 0, 0};
        // The rate is static and scales the depth correction, so it is set before any row is
        // built.
        Constraint::fps = 1.0f / h;
    }
    // The count is the number of points that the pair shares, passed on as its reciprocal. The
    // steps must keep this order, because the prefill and the fill both depend on the row count
    // from getInfo1.
    int Build(GVRigidbody* first, GVRigidbody* second, float count = 1) {
        contact->body0 = first;
        contact->body1 = second;
        contact->oneOverNumContacts = 1.0f / count;
        contact->AttachContact();
        Info1 info;
        // A junk count, so that a getInfo1 which failed to write it would be noticed.
        info.m = 99;
        contact->getInfo1(info);
        PrefillRows(rows.data(), info.m);
        contact->getInfo2(ConstraintRows(rows.data(), info.m));
        return info.m;
    }
};

TEST_F(ContactRowsTest, DefaultSurfaceGivesOneSoftNormalRowWithBounce) {
    EXPECT_EQ(20, surface->mode);
    a->velocities.current.linear = {0, -0.05f, 0};
    ASSERT_EQ(1, Build(a, b));
    const Constraint& n = rows[0];
    EXPECT_EQ(Vector3(0, 1, 0), n.J1l);
    EXPECT_EQ(Vector3(0, -1, 0), n.J2l);
    EXPECT_FLOAT_EQ(0.01f, n.cfm);
    EXPECT_FLOAT_EQ(0.2f * 50.0f * 0.1f, n.c) << "erp 0.2 on the depth; too slow to bounce";
    // A lower bound of zero lets the contact push the bodies apart but never pull them together.
    EXPECT_EQ(0.0f, n.lo);
    EXPECT_EQ(GV_MAX, n.hi);

    a->velocities.current.linear = {0, -3.0f, 0};
    // The depth term drops to 0.2 * 50 * 0.01 = 0.1, below the bounce of 0.3, and the larger of
    // the two is used.
    contact->contactGeom.depth = 0.01f;
    Build(a, b);
    EXPECT_FLOAT_EQ(0.1f * 3.0f, rows[0].c) << "bounce 0.1 of the approach speed wins over the depth term";
}

// Besides the normal row, a surface gets a row for each friction direction with a positive
// coefficient and three more for rolling, so the rolling case has 1 + 2 + 3 = 6. With two points,
// a coefficient of 1 gives each point a bound of 0.5.
TEST_F(ContactRowsTest, RowCountsAndBoundsBySurfaceMode) {
    const struct Case {
        const char* name;
        int mode;
        float mu, mu2, rho;
        float count;
        int rows;
        float frictionBound;
    } cases[] = {
        {"no friction", Mode::Bounce | Mode::SoftCFM, 0, 0, 0, 1, 1, 0},
        {"mu 1, two points", Mode::Bounce | Mode::SoftCFM, 1, 0, 0, 2, 3, 0.5f},
        {"axis dependant second only", Mode::AxisDependant, 0, 0.5f, 0, 1, 2, 0.5f},
        {"rolling", Mode::Rolling, 1, 0, 0.1f, 1, 6, 1.0f},
        {"negative mu", 0, -1, 0, 0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        surface->mode = c.mode;
        surface->mu = c.mu;
        surface->mu2 = c.mu2;
        surface->rho = c.rho;
        EXPECT_EQ(c.rows, Build(a, b, c.count));
        // A negative coefficient is raised to zero on the surface itself, and the contact is then
        // treated as frictionless.
        EXPECT_GE(surface->mu, 0.0f);
        if (c.rows > 1) {
            EXPECT_FLOAT_EQ(c.frictionBound, rows[1].hi);
            EXPECT_FLOAT_EQ(-c.frictionBound, rows[1].lo);
            // Friction must act within the contact plane, at right angles to the normal.
            EXPECT_EQ(0.0f, Vector3::Dot(rows[1].J1l, Vector3(0, 1, 0)));
        }
    }
}

TEST_F(ContactRowsTest, RollingBoundsScaleWithTheRelativeSpin) {
    surface->mode = Mode::Rolling | Mode::Approx1_N;
    surface->mu = 0;
    surface->rho = 0.1f;
    a->velocities.current.angular = {0, 4, 0};
    b->velocities.current.angular = {0, 1, 0};
    // With no sliding friction the rolling rows follow the normal directly: rows 1 and 2 about the
    // tangents, row 3 about the normal.
    ASSERT_EQ(4, Build(a, b, 2));
    const Constraint& aboutNormal = rows[3];
    EXPECT_EQ(Vector3(0, 1, 0), aboutNormal.J1a);
    EXPECT_EQ(Vector3(0, -1, 0), aboutNormal.J2a);
    // The relative spin about the normal is 4 - 1 = 3, and 0.1 * 3 = 0.3. Without the link the two
    // points share it, 0.15 each.
    EXPECT_FLOAT_EQ(0.3f, aboutNormal.hi) << "linked to the normal row: not shared among the points";
    EXPECT_EQ(0, aboutNormal.findex);
    EXPECT_EQ(0.0f, rows[1].hi) << "no spin about a tangent: a zero rolling bound";
    EXPECT_EQ(-1, rows[1].findex);
    surface->mode = Mode::Rolling;
    Build(a, b, 2);
    EXPECT_FLOAT_EQ(0.15f, rows[3].hi) << "a fixed rolling bound is shared among the pair's points";
}

TEST_F(ContactRowsTest, Approx1FrictionLinksToTheNormalRowWithTheWholeCoefficient) {
    // Each point's normal multiplier is already its share of the load: dividing the factor by the point count too
    // would leave a box on four points a quarter of its friction.
    surface->mode = Mode::Approx1_1 | Mode::Approx1_2;
    surface->mu = 0.7f;
    ASSERT_EQ(3, Build(a, b, 4));
    for (int row : {1, 2}) {
        EXPECT_EQ(0, rows[row].findex);
        EXPECT_FLOAT_EQ(0.7f, rows[row].hi);
        EXPECT_FLOAT_EQ(-0.7f, rows[row].lo);
    }
    // Now only the second direction is linked. The first falls back to a fixed bound of 0.7 / 4 =
    // 0.175.
    surface->mode = Mode::Approx1_2;
    Build(a, b, 4);
    EXPECT_FLOAT_EQ(0.7f / 4, rows[1].hi) << "a fixed bound is the pair's, shared among its points";
    EXPECT_EQ(-1, rows[1].findex);
    EXPECT_FLOAT_EQ(0.7f, rows[2].hi);
}

// The first half of a row needs a real body, so a missing first body makes the contact swap its
// sides. The normal turns with them, and the empty side gets a zero direction.
TEST_F(ContactRowsTest, AContactWithoutAFirstBodySwapsAndNegatesTheNormal) {
    ASSERT_EQ(1, Build(nullptr, a));
    EXPECT_TRUE(contact->reverse);
    EXPECT_EQ(a, contact->firstBody());
    EXPECT_EQ(nullptr, contact->secondBody());
    EXPECT_EQ(Vector3(0, -1, 0), rows[0].J1l);
    EXPECT_EQ(Vector3(), rows[0].J2l);
    ASSERT_EQ(1u, a->contactNodes.size());
    // The body still records the contact, with null standing for the side that has no body.
    EXPECT_EQ(nullptr, a->contactNodes[0].body);
}

TEST_F(ContactRowsTest, GivenFrictionDirectionIsUsedWithFDir1) {
    surface->mode = Mode::FDir1;
    surface->mu = 1;
    contact->contactInfo.fdir1 = {0, 0, 1};
    contact->body0 = a;
    contact->body1 = b;
    contact->AttachContact();
    Info1 info;
    contact->getInfo1(info);
    PrefillRows(rows.data(), info.m);
    contact->getInfo2(ConstraintRows(rows.data(), info.m));
    EXPECT_EQ(Vector3(0, 0, 1), rows[1].J1l);
    // The second direction completes the frame from the normal and the given direction, here (1,
    // 0, 0).
    EXPECT_EQ(Vector3::Cross({0, 1, 0}, {0, 0, 1}), rows[2].J1l);
}

}  // namespace
