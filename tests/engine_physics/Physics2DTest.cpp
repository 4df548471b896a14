/*
 * Checks 2D raycasts against boxes and circles: what is hit, where, and which colliders are
 * skipped. The queries run straight after the scene is set up or changed, with no simulation step
 * between, so changes to transform, layer or activity must count at once. Two tests also change
 * settings held by Physics2D itself, which apply to queries in general and not to one collider.
 */
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "tests/engine_physics/PhysicsScene.h"

using namespace physics_test;

class Physics2DTest : public PhysicsTest {
protected:
    BoxCollider2D* Box(const char* name, Vector3 position, Vector2 size) {
        SceneObject* go = SceneObject::Create(name);
        go->transform()->setPosition(position);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        return box;
    }
    CircleCollider2D* Circle(const char* name, Vector3 position, float radius) {
        SceneObject* go = SceneObject::Create(name);
        go->transform()->setPosition(position);
        auto* circle = go->AddComponent<CircleCollider2D>();
        circle->radius = radius;
        return circle;
    }
};

TEST_F(Physics2DTest, RaycastHitsTheNearestBoxOrCircle) {
    Box("Box", {5, 0, 3}, {2, 2});  // z plays no part
    Circle("Circle", {10, 0, 0}, 1);
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->sceneObject()->name(), "Box");
    EXPECT_TRUE(hit.point == Vector2(4, 0));
    EXPECT_TRUE(hit.normal == Vector2(-1, 0));
    // The box spans x = 4 to 6, so the ray along x meets its left face after 4 m.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    EXPECT_EQ(hit.transform()->sceneObject()->name(), "Box");
    hit = Physics2D::Raycast({10, 5}, {0, -1}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->sceneObject()->name(), "Circle");
    EXPECT_TRUE(hit.point == Vector2(10, 1));
    EXPECT_TRUE(hit.normal == Vector2(0, 1));
    // The ray falls from y = 5 to the circle's top at y = 1, which is 4 of its 10 m. A reach of 3
    // m ends at y = 2 and misses.
    EXPECT_NEAR(hit.fraction, 0.4f, 1e-5f);
    EXPECT_FALSE(Physics2D::Raycast({10, 5}, {0, -1}, 3.0f));
    auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider->sceneObject()->name(), "Circle");
}

TEST_F(Physics2DTest, TurnedAndScaledBoxesAndMasks) {
    BoxCollider2D* box = Box("Box", {0, 0, 0}, {1, 1});
    box->transform()->setRotation(Quaternion::Euler(0, 0, 45));
    // Scale 2 makes the side 2 m, and the turn of 45 degrees points a corner at the ray, half a
    // diagonal or 1.414 from the centre.
    box->transform()->setLocalScale({2, 2, 1});
    RaycastHit2D hit = Physics2D::Raycast({-5, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, -std::sqrt(2.0f), 1e-4f);  // the corner of a 2 × 2 diamond
    box->sceneObject()->setLayer(5);
    // The mask has every bit set but the fifth, so just the layer the box was moved to is left
    // out.
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, 100.0f, ~(1 << 5)));
    box->isTrigger = true;
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}));
    // Triggers are passed over until this is set; the same ray then hits the same box.
    Physics2D::setQueriesHitTriggers(true);
    EXPECT_TRUE(Physics2D::Raycast({-5, 0}, {1, 0}));
}

TEST_F(Physics2DTest, ARayStartingInsideHitsAtItsOrigin) {
    Circle("Circle", {0, 0, 0}, 2);
    RaycastHit2D hit = Physics2D::Raycast({0.5f, 0}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit.point == Vector2(0.5f, 0));
    // There is no surface at the starting point, so the normal is the ray's direction turned
    // round.
    EXPECT_TRUE(hit.normal == Vector2(0, -1));
    EXPECT_EQ(hit.distance, 0.0f);
    Physics2D::setQueriesStartInColliders(false);
    // The circle is now left out altogether: the ray does not report its rim on the way out
    // either.
    EXPECT_FALSE(Physics2D::Raycast({0.5f, 0}, {0, 1}));
}

TEST_F(Physics2DTest, InactiveAndDisabledCollidersAreNotHit) {
    CircleCollider2D* circle = Circle("Circle", {3, 0, 0}, 1);
    circle->setEnabled(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
    // Enabled again before the object is switched off, so that the next miss is due to the
    // inactive object alone.
    circle->setEnabled(true);
    circle->sceneObject()->SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
    circle->sceneObject()->SetActive(true);
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}));
}
