/*
 * Fires shots from a player whose child camera looks along world x, and checks their rate, start
 * point and speed as well as the cases that give no shot. Frames are run by hand at 0.02 s, so the
 * 0.1 s pause between shots can be counted in frames. Shots are found by listing the rigid bodies
 * other than the template ball.
 */
#include <gtest/gtest.h>

#include "effects/Shoot.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class ShootTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Input::Reset();
        // Gravity is one setting for all of physics. At zero a shot keeps its level flight, and
        // TearDown puts the usual value back for later tests.
        Physics::setGravity(Vector3::zero);
        ball = Template("Ball", [](SceneObject& g) {
            g.AddComponent<SphereCollider>()->setRadius(0.1f);
            g.AddComponent<Rigidbody>();
        });
        player = SceneObject::Create("Player");
        player->AddComponent<SphereCollider>();
        SceneObject* eye = SceneObject::Create("Eye", player->transform());
        eye->transform()->setLocalPosition(Vector3(0, 1, 0));
        // A quarter turn about y swings the camera's forward axis from z to x.
        eye->transform()->setLocalRotation(Quaternion::Euler(0, 90, 0));
        eye->AddComponent<Camera>();
        shoot = player->AddComponent<Shoot>();
        shoot->projectails.emplace_back(ball->GetComponent<Rigidbody>());
    }
    void TearDown() override {
        Physics::setGravity(Vector3(0, -9.81f, 0));
        GameTest::TearDown();
    }
    std::vector<Rigidbody*> Shots() const {
        std::vector<Rigidbody*> out;
        for (Rigidbody* b : Object::FindAll<Rigidbody>())
            if (b->sceneObject() != ball) out.push_back(b);
        return out;
    }
    void Click() {
        ScriptedInput::PressButton("Fire1");
        // Press and release take a frame each, so two clicks in a row have their presses 0.04 s
        // apart.
        Frames(1, 0.02f);
        ScriptedInput::ReleaseButton("Fire1");
        Frames(1, 0.02f);
    }

    SceneObject* ball = nullptr;
    SceneObject* player = nullptr;
    Shoot* shoot = nullptr;
};

TEST_F(ShootTest, ThrowsFromTheCameraAtMostTenTimesASecond) {
    Frames(1, 0.02f);
    Click();
    Click();
    ASSERT_EQ(Shots().size(), 1u) << "the second press came within 0.1 s";
    Rigidbody* shot = Shots()[0];
    // Shot in the frame of the first press, 2 units in front of the camera, which looks along world x.
    EXPECT_EQ(shot->GetComponent<Collider>() != nullptr, true);
    // The shot starts close to the thrower, so the pair is set to pass through each other.
    EXPECT_TRUE(Physics::GetIgnoreCollision(shot->GetComponent<Collider>(), player->GetComponent<Collider>()));
    EXPECT_GT(shot->velocity().x, 14.0f);
    EXPECT_NEAR(shot->velocity().y, 0.0f, 1e-3f);
    Frames(3, 0.02f);
    Click();
    // This press comes 7 frames, or 0.14 s, after the first one and so falls past the pause.
    EXPECT_EQ(Shots().size(), 2u);
}

TEST_F(ShootTest, ShotStartsTwoUnitsAheadAtFifteenUnitsASecond) {
    Frames(1, 0.02f);
    shoot->Attack();
    ASSERT_EQ(Shots().size(), 1u);
    Rigidbody* shot = Shots()[0];
    // The eye is at (0, 1, 0), plus 2 units along x. Attack is called directly, so no frame has
    // moved the shot yet.
    EXPECT_LT(Vector3::Distance(shot->transform()->position(), Vector3(2, 1, 0)), 1e-4f);
    EXPECT_LT(Vector3::Distance(shot->velocity(), Vector3(15, 0, 0)), 1e-4f);
}

TEST_F(ShootTest, NoCameraOrNoTemplatesNoShot) {
    shoot->projectails.clear();
    Frames(1, 0.02f);
    shoot->Attack();
    EXPECT_TRUE(Shots().empty());
    // The player's eye camera is still in the scene, but this object has none of its own and does
    // not borrow it.
    SceneObject* blind = SceneObject::Create("Blind");
    auto* other = blind->AddComponent<Shoot>();
    other->projectails.emplace_back(ball->GetComponent<Rigidbody>());
    Frames(1, 0.02f);
    other->Attack();
    EXPECT_TRUE(Shots().empty());
}

}  // namespace
