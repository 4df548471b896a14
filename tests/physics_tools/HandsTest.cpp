/*
 * Checks the tools that move bodies: PhysicsHand, which picks and drags with the mouse, Hand,
 * which grabs what it touches, and testrbody, which turns a body by a torque. Tests set scripted
 * input, run steps so that the components act on it, and then read the components' state.
 * PhysicsHand can hold a body of either physics engine, and the nearer one wins. Its fixture has
 * the camera look along z at height 1, so boxes at x = 0, y = 1 lie on the line of the pointer.
 */
#include "ToolsFixture.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/GUI.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVRayCollider.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/tools/GVGUI.h"
#include "physics/tools/Hand.h"
#include "physics/tools/PhysicsHand.h"
#include "physics/tools/testrbody.h"

using engine::SceneObject;
using engine::ScriptedInput;
using engine::Vector3;
using namespace GV;

namespace {

class PhysicsHandTest : public ToolsTest {
protected:
    GVEngine* world = nullptr;
    PhysicsHand* hand = nullptr;
    void SetUp() override {
        ToolsTest::SetUp();
        world = MakeWorld();
        auto* camera = SceneObject::Create("Main Camera");
        camera->setTag("MainCamera");
        // Distances in the tests are counted from here: a unit box at z = 0 has its near face at
        // -0.5, which is 9.5 away.
        camera->transform()->setPosition({0, 1, -10});
        camera->AddComponent<engine::Camera>();
        auto* handObject = SceneObject::Create("Hand");
        handObject->AddComponent<engine::LineRenderer>();
        handObject->AddComponent<GVRayCollider>()->length = 100;
        hand = handObject->AddComponent<PhysicsHand>();
        ScriptedInput::SetMousePosition({960, 540});  // the middle of the screen: straight ahead
    }
    /// A GV box with its platform trigger volume; static without a body.
    GVBoxCollider* Box(const char* name, Vector3 position, bool body) {
        auto* go = SceneObject::Create(name);
        go->transform()->setPosition(position);
        go->AddComponent<engine::BoxCollider>();
        auto* box = go->AddComponent<GVBoxCollider>();
        if (body) {
            go->AddComponent<GVMassBehaviour>();
            go->AddComponent<GVRigidbody>()->noGravity = true;
        }
        return box;
    }
    // A body of the platform's own physics, without the GV components, so the GV world does not
    // know it.
    engine::Rigidbody* PlatformBox(const char* name, Vector3 position) {
        auto* go = SceneObject::Create(name);
        go->transform()->setPosition(position);
        go->AddComponent<engine::BoxCollider>();
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        return body;
    }
    // The button stays down after the step, so the following steps drag; a test that wants to let
    // go releases it itself.
    void Press() {
        ScriptedInput::PressMouse(0);
        Step();
    }
};

TEST_F(PhysicsHandTest, ThePickingSegmentIsKeptOutOfTheWorld) {
    Step();
    EXPECT_FALSE(hand->GetComponent<GVRayCollider>()->enabled());
    // The ray collider serves for picking alone. It must be missing from the world's list as well
    // as disabled, or it could take part in collisions.
    for (const auto& c : world->colliders) EXPECT_NE(c.get(), hand->GetComponent<GVRayCollider>());
    EXPECT_FALSE(hand->lineRenderer->enabled()) << "hidden until something is dragged";
}

TEST_F(PhysicsHandTest, PickAndDragMovesTheBodyTowardsThePointer) {
    auto* box = Box("Box", {0, 1, 0}, true);
    Step();
    Press();
    ASSERT_EQ(box->GetComponent<GVRigidbody>(), hand->gvRigidBody.get());
    EXPECT_NEAR(9.5f, hand->currentDistance, 1e-3f) << "picked on the near face";
    // The anchor is in the body's own space: the middle of the near face, half a unit from the
    // centre.
    EXPECT_EQ(Vector3(0, 0, -0.5f), hand->anchor);
    ScriptedInput::SetMousePosition({1160, 540});
    hand->force = 5;
    hand->friction = 2;
    Step(200);
    const Vector3 p = box->transform()->position();
    EXPECT_GT(p.x, 1.0f) << "dragged to the right";
    EXPECT_TRUE(hand->lineRenderer->enabled());
    // The line's second point follows the grabbed spot: the anchor turned by the box's rotation
    // and added to its position.
    EXPECT_EQ(p + box->transform()->rotation() * Vector3(0, 0, -0.5f), hand->lineRenderer->GetPosition(1));
    ScriptedInput::ReleaseMouse(0);
    Step();
    EXPECT_EQ(nullptr, hand->gvRigidBody.get());
    EXPECT_FALSE(hand->lineRenderer->enabled());
    // With nothing held the distance goes back to the largest float, so a hit at any ordinary
    // distance is nearer.
    EXPECT_EQ(std::numeric_limits<float>::max(), hand->currentDistance);
}

TEST_F(PhysicsHandTest, AStaticColliderInFrontDoesNotHideTheBodyBehindIt) {
    // The wall's near face is at -3.5, well before the box, but it has no body to drag.
    Box("Wall", {0, 1, -3}, false);
    auto* box = Box("Box", {0, 1, 0}, true);
    Step();
    Press();
    EXPECT_EQ(box->GetComponent<GVRigidbody>(), hand->gvRigidBody.get());
}

TEST_F(PhysicsHandTest, APlatformBodyNearerThanTheWorldsIsPickedInstead) {
    Box("Box", {0, 1, 0}, true);
    auto* platform = PlatformBox("Platform", {0, 1, -4});
    Step();
    Press();
    EXPECT_EQ(platform, hand->physxRigidBody.get());
    EXPECT_EQ(nullptr, hand->gvRigidBody.get());
    // A platform hit is measured along the ray from its origin on the near plane, 0.3 in front of the camera.
    EXPECT_NEAR(5.2f, hand->currentDistance, 1e-3f);
    ScriptedInput::SetMousePosition({960, 740});
    Step(30);
    EXPECT_GT(platform->transform()->position().y, 1.01f) << "dragged up";
}

TEST_F(PhysicsHandTest, ABodyFartherThanTheWorldsPickStaysUnpicked) {
    auto* box = Box("Box", {0, 1, 0}, true);
    // This box begins at z = 3.5, behind the GV box, whose near face is at -0.5.
    PlatformBox("Platform", {0, 1, 4});
    Step();
    Press();
    EXPECT_EQ(box->GetComponent<GVRigidbody>(), hand->gvRigidBody.get());
    EXPECT_EQ(nullptr, hand->physxRigidBody.get());
}

TEST_F(PhysicsHandTest, AHeldBodyThatIsDestroyedIsSkipped) {
    auto* box = Box("Box", {0, 1, 0}, true);
    Step();
    Press();
    // The mouse button is still down, so the hand goes through the next steps in the middle of a
    // drag whose body has gone.
    engine::Object::Destroy(box->sceneObject());
    Step(3);
    EXPECT_EQ(nullptr, hand->gvRigidBody.get());
}

TEST_F(PhysicsHandTest, TheHelpBarIsShownOnRequest) {
    Step();
    EXPECT_TRUE(engine::GUI::labels().empty());
    hand->showHelp = true;
    Step();
    ASSERT_EQ(1u, engine::GUI::labels().size());
    const auto& label = engine::GUI::labels()[0];
    EXPECT_EQ("PhysicsHand: Left click, move mouse, to move objects around ", label.text);
    // The bar is 25 high and lies along the bottom edge of the 1920 by 1080 screen, with y counted
    // from the top.
    EXPECT_EQ(engine::Rect(0, 1080 - 25, 1920, 25), label.position);
}

class HandTest : public ToolsTest {};

TEST_F(HandTest, TouchedObjectsAreListedGrabbedAndReleased) {
    SceneObject::Create("GUI")->AddComponent<GVGUI>();
    auto* handObject = SceneObject::Create("Hand");
    // As a trigger the hand notices what it touches without pushing it away, and being kinematic
    // it is not moved by forces.
    handObject->AddComponent<engine::BoxCollider>()->setIsTrigger(true);
    handObject->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
    auto* hand = handObject->AddComponent<Hand>();
    // This is the transform that a grabbed object is hung on, as the toy's parent shows below.
    hand->grabbed = handObject->transform();
    // An object with two colliders is listed once for each.
    auto* toy = SceneObject::Create("Toy");
    // Both toy colliders overlap the hand's unit box: along z they span -0.05 to 0.45 and 0.1 to
    // 0.3, within -0.5 to 0.5.
    toy->transform()->setPosition({0, 0, 0.2f});
    toy->AddComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    toy->AddComponent<engine::BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
    auto* body = toy->AddComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    Step(2);
    ASSERT_EQ(2u, hand->gameObjects.size());
    ASSERT_EQ(2u, engine::GUI::labels().size());
    EXPECT_EQ("Toy", engine::GUI::labels()[1].text);
    EXPECT_EQ(engine::Color::white, engine::GUI::labels()[0].color);
    // Held for one step and then let go. The same button grabs and releases, so the second press
    // below undoes the first.
    ScriptedInput::PressButton("A");
    Step();
    ScriptedInput::ReleaseButton("A");
    EXPECT_TRUE(hand->grabbing);
    EXPECT_EQ(handObject->transform(), toy->transform()->parent());
    // The label's colour is read after one more step, when the list has been drawn with the toy
    // already on the hand.
    Step();
    EXPECT_EQ(engine::Color::red, engine::GUI::labels()[0].color) << "red while it hangs on the hand";
    ScriptedInput::PressButton("A");
    Step();
    ScriptedInput::ReleaseButton("A");
    EXPECT_FALSE(hand->grabbing);
    // A released toy goes back to having no parent, as before the grab.
    EXPECT_EQ(nullptr, toy->transform()->parent());
    // Away from the hand: both colliders leave.
    toy->transform()->setPosition({0, 10, 0});
    Step(3);
    EXPECT_TRUE(hand->gameObjects.empty());
    EXPECT_TRUE(engine::GUI::labels().empty());
}

TEST_F(HandTest, TestrbodySpinsItsBodyAboutItsOwnAxis) {
    MakeWorld();
    auto* go = SceneObject::Create("Spinner");
    go->transform()->setRotation(engine::Quaternion::Euler(0, 90, 0));
    go->AddComponent<engine::BoxCollider>();
    go->AddComponent<GVBoxCollider>();
    go->AddComponent<GVMassBehaviour>();
    go->AddComponent<GVRigidbody>()->noGravity = true;
    go->AddComponent<testrbody>()->torque = {0, 0, 1};
    Step(10);
    // Local z is world x after the turn.
    const Vector3 w = go->GetComponent<GVRigidbody>()->velocities.current.angular;
    // The torque is set along z, so were it applied in world axes the spin would show in w.z and
    // w.x would stay near zero.
    EXPECT_GT(w.x, 0.1f);
    EXPECT_NEAR(0, w.y, 1e-4f);
    EXPECT_NEAR(0, w.z, 1e-4f);
}

}  // namespace
