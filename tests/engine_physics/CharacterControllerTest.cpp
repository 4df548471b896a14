/*
 * Checks a character controller that is moved by explicit calls: how it lands, slides, stops and
 * reports what it touched. Move takes a displacement in metres, not a speed, and its result can be
 * read at once, without a simulation step. Only the last test steps the world, to see the
 * controller act as a plain collider for rays and bodies.
 */
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "tests/engine_physics/PhysicsScene.h"

using namespace physics_test;

class CharacterControllerTest : public PhysicsTest {
protected:
    CharacterController* Walker(Vector3 position) {
        SceneObject* go = SceneObject::Create("Walker");
        go->transform()->setPosition(position);
        return go->AddComponent<CharacterController>();
    }
};

TEST_F(CharacterControllerTest, FallsOntoTheGroundAndIsGrounded) {
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    CharacterController* walker = Walker({0, 3, 0});
    EXPECT_FALSE(walker->isGrounded());
    float fall = 0.0f;
    for (int i = 0; i < 120; ++i) {
        // The caller supplies gravity: the speed grows by 9.81 * 0.02 per pass and is turned into
        // a distance for Move. It is not reset on landing, so the last calls push down by almost
        // 0.5 m each and the floor must still hold.
        fall -= 9.81f * 0.02f;
        walker->Move({0, fall * 0.02f, 0});
    }
    EXPECT_TRUE(walker->isGrounded());
    EXPECT_TRUE(HasFlag(walker->collisionFlags(), CollisionFlags::Below));
    // The capsule (2 m tall around its centre) stands on the floor, a hair above it.
    EXPECT_NEAR(walker->transform()->position().y, 1.0f, 0.02f);
    EXPECT_GE(walker->transform()->position().y, 1.0f);
    // Walking keeps it on the ground and moves it the whole way.
    walker->Move({1, -0.01f, 0});
    EXPECT_TRUE(walker->isGrounded());
    EXPECT_NEAR(walker->transform()->position().x, 1.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallAndStopsUnderACeiling) {
    StaticBox("Wall", {2, 1, 0}, {1, 4, 20});
    StaticBox("Ceiling", {0, 3, 0}, {1, 1, 1});
    CharacterController* walker = Walker({0, 1, -3});
    walker->setRadius(0.4f);
    CollisionFlags flags = walker->Move({3, 0, 2});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    Vector3 p = walker->transform()->position();
    // Of the 3 m asked for along x, only 1.1 fit before the capsule's side meets the wall.
    EXPECT_NEAR(p.x, 1.5f - 0.4f, 0.02f);  // against the wall's face at x = 1.5
    EXPECT_NEAR(p.z, -1.0f, 0.02f);         // the motion along the wall is kept
    walker->transform()->setPosition({0, 1, 0});
    flags = walker->Move({0, 2, 0});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
    // The head starts at y = 2 and the ceiling's underside is at 2.5, so 0.5 m of the 2 m is left
    // and the centre ends at 1.5.
    EXPECT_NEAR(walker->transform()->position().y, 2.5f - 1.0f, 0.02f);
}

TEST_F(CharacterControllerTest, IsAColliderForRaysAndBodies) {
    StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    CharacterController* walker = Walker({0, 1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider(), walker);
    // The ray starts 5 m away and meets the capsule's side at its radius of 0.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    SceneObject* box = DynamicBox("Box", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
    Steps(100);
    EXPECT_NEAR(box->transform()->position().y, 2.25f, 0.05f);  // resting on the capsule's top
}
