/*
 * Calls the controls' own methods, with no pointer or window in between, and checks the state they
 * leave in the button's listener, the input's named joysticks and the GUI's label list. The
 * fixture clears the input before each test, since joysticks are kept there by name.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUILayout.h"
#include "engine/ui/OnScreenJoystick.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class UiTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Input::Reset();
    }
};

class Counter : public Behaviour {
    ENGINE_COMPONENT(Counter, Behaviour)
public:
    int frames = 0;
    void OnGuiPass() override {
        GUI::color = Color::black;
        // Counts up before printing, so the text shows how many passes have run, this one
        // included.
        GUILayout::Label("Pool count : " + std::to_string(++frames));
    }
};

TEST_F(UiTest, ButtonClicksOnlyWhileActiveEnabledAndInteractable) {
    SceneObject* go = SceneObject::Create("Drop");
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    button->Click();
    // The conditions are broken one at a time, each restored before the next, so each refused
    // click has a single cause.
    button->interactable = false;
    button->Click();
    button->interactable = true;
    button->setEnabled(false);
    button->Click();
    button->setEnabled(true);
    go->SetActive(false);
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, JoystickReportsThroughInputByNameAndReleasesWhenDisabled) {
    auto* stick = SceneObject::Create("Stick")->AddComponent<OnScreenJoystick>();
    stick->joystickName = "Move";
    // Each axis is held to -1 to 1 on its own: -2 becomes -1 while 0.5 stays.
    stick->Drag(Vector2(-2.0f, 0.5f));
    EXPECT_EQ(Input::GetJoystick("Move"), Vector2(-1.0f, 0.5f));
    EXPECT_TRUE(Input::GetJoystickHeld("Move"));
    stick->setEnabled(false);
    EXPECT_EQ(Input::GetJoystick("Move"), Vector2::zero);
    EXPECT_FALSE(Input::GetJoystickHeld("Move"));
}

TEST_F(UiTest, GuiKeepsTheLabelsOfTheLastPassWithTheirColour) {
    SceneObject::Create("hud")->AddComponent<Counter>();
    Frames(3);
    // Three passes leave one label, not three, because a pass replaces the labels of the one
    // before.
    ASSERT_EQ(GUI::labels().size(), 1u);
    EXPECT_EQ(GUI::labels()[0].text, "Pool count : 3");
    EXPECT_EQ(GUI::labels()[0].color, Color::black);
    EXPECT_TRUE(GUI::Shows("Pool count : 3"));
}

}  // namespace
