/*
 * Steps two small components through simulated frames and checks what they do to other objects:
 * one tilts a lever toward a knob and kicks an animator on a button click, the other swaps a
 * renderer's material while a timer runs. Input is reset before each test so that a scripted stick
 * starts from nothing. Both tests first step the component with a reference missing, which has to
 * pass without effect, and supply it afterwards.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/MeshRenderer.h"
#include "game/JoystickShow.h"
#include "game/TheNimkinSet.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class CabinetModelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Input::Reset();
    }
};

TEST_F(CabinetModelTest, ModelJoystickLeansTowardTheKnobAndKicksOnTheButton) {
    SceneObject* anchor = SceneObject::Create("KnobAnchor");
    anchor->transform()->setPosition(Vector3(0, 10, 0));
    Transform* knob = SceneObject::Create("Knob", anchor->transform())->transform();
    Transform* bottom = SceneObject::Create("Bottom")->transform();
    bottom->setPosition(Vector3(3, 0, 1));
    Transform* base = SceneObject::Create("Base")->transform();
    auto* button = SceneObject::Create("Drop")->AddComponent<Button>();

    SceneObject* lever = SceneObject::Create("Lever");
    // Inactive until the references are assigned, so that what the component does on activation
    // already finds the button and the transforms.
    lever->SetActive(false);
    auto* show = lever->AddComponent<JoystickShow>();
    show->Top = knob;
    show->Bottom = bottom;
    show->MoveBottom = base;
    show->BT = button;
    lever->SetActive(true);
    Frames(1);
    button->Click();  // no animator: nothing to kick

    auto* animator = lever->AddComponent<Animator>();
    show->Am = animator;
    ScriptedInput::SetJoystick("Move", Vector2(0.2f, -0.4f));
    Frames(1);
    // Each axis is the stick value times -5: 0.2 gives -1 and -0.4 gives 2. They become the knob's
    // local x and z.
    EXPECT_NEAR(show->GX, -1.0f, 1e-5f);
    EXPECT_NEAR(show->GY, 2.0f, 1e-5f);
    EXPECT_EQ(knob->localPosition(), Vector3(-1, 0, 2));
    Vector3 toKnob = (knob->position() - lever->transform()->position()).normalized();
    EXPECT_EQ(show->relativePos, knob->position());
    Vector3 up = lever->transform()->up();
    EXPECT_NEAR(Vector3::Dot(up, toKnob), 1.0f, 1e-4f) << "the lever's up axis points at the knob";
    EXPECT_EQ(base->position(), Vector3(3, 0, 1));

    button->Click();
    // A single entry also proves that the click made before the animator existed was not stored
    // and replayed.
    EXPECT_EQ(animator->triggerHistory(), std::vector<std::string>{"kickbt"});
}

TEST_F(CabinetModelTest, NimkinHighlightSwapsTheMaterialWhileItsTimerRuns) {
    auto own = std::make_shared<Material>("Plush");
    auto highlight = std::make_shared<Material>("Glow");
    SceneObject* go = SceneObject::Create("Prize");
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->setSharedMaterial(own);
    auto* set = go->AddComponent<TheNimkinSet>();
    Frames(2);
    EXPECT_EQ(renderer->sharedMaterial(), own) << "nothing given: nothing done";

    set->RR = renderer;
    set->souce = own;
    set->change = highlight;
    set->reducetime = 0.5f;
    Frames(1, 0.1f);
    EXPECT_EQ(renderer->sharedMaterial(), highlight);
    EXPECT_NEAR(highlight->GetFloat("_AniChange"), 0.2f, 1e-5f);
    // With the first frame this makes 0.6 s, past the 0.5 s given as reducetime.
    Frames(5, 0.1f);
    EXPECT_LT(highlight->GetFloat("_AniChange"), 0.0f);
    // Disabling puts the souce material back on the renderer and drops the reference to change.
    set->setEnabled(false);
    EXPECT_EQ(renderer->sharedMaterial(), own);
    EXPECT_EQ(set->change, nullptr);
    EXPECT_TRUE(set->setkey);
}

}  // namespace
