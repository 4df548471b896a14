// The demo's panel switcher and its start-up routine, without a service.
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/VornaDemoScene.h"
#include "online/VornaDemoUser.h"

using namespace online;
using engine::Animator;
using engine::SceneObject;

namespace {

class VornaDemoPanelTest : public ClientFixture {
protected:
    // Makes a panel that starts in "Closed" and follows its "Open" flag both ways, taking 0.25
    // seconds. At the tests' step of 0.05 seconds that is about five frames, which the frame
    // counts below depend on.
    Animator* Panel(const char* name) {
        auto* animator = SceneObject::Create(name)->AddComponent<Animator>();
        animator->AddBoolTransition("Open", true, "Open", 0.25f);
        animator->AddBoolTransition("Open", false, "Closed", 0.25f);
        animator->Play("Closed");
        return animator;
    }
    // The demo on an inactive object, so that its settings are made before it wakes.
    VornaDemoScene* Demo(Animator* initiallyOpen) {
        auto* go = SceneObject::Create("Demo");
        go->SetActive(false);
        auto* demo = go->AddComponent<VornaDemoScene>();
        demo->initiallyOpen = initiallyOpen;
        return demo;
    }
};

}  // namespace

TEST_F(VornaDemoPanelTest, OpeningAPanelClosesTheOpenOneOnceItsAnimatorHasClosed) {
    Animator* a = Panel("A");
    Animator* b = Panel("B");
    // B starts inactive, so the test can see that opening a panel also activates it.
    b->sceneObject()->SetActive(false);
    VornaDemoScene* demo = Demo(a);
    // Activating the object wakes the demo, which then opens the initial panel by itself.
    demo->sceneObject()->SetActive(true);
    EXPECT_EQ(demo->openPanel(), a);
    EXPECT_TRUE(a->GetBool("Open"));
    engine::Runtime::RunFrames(10, 0.05f);
    ASSERT_TRUE(a->IsInState("Open"));

    demo->OpenPanel(b);
    EXPECT_TRUE(b->sceneObject()->activeSelf());
    EXPECT_FALSE(a->GetBool("Open"));
    EXPECT_TRUE(b->GetBool("Open"));
    // Three frames make 0.15 seconds, less than the closing takes, so A must still be active. The
    // 30 frames after that leave ample time to close and be switched off.
    engine::Runtime::RunFrames(3, 0.05f);
    EXPECT_TRUE(a->sceneObject()->activeSelf());  // still closing
    engine::Runtime::RunFrames(30, 0.05f);
    EXPECT_FALSE(a->sceneObject()->activeSelf());
    EXPECT_TRUE(b->IsInState("Open"));
}

TEST_F(VornaDemoPanelTest, APanelOpenedAgainBeforeItHasClosedStaysActive) {
    Animator* a = Panel("A");
    Animator* b = Panel("B");
    VornaDemoScene* demo = Demo(a);
    demo->sceneObject()->SetActive(true);
    engine::Runtime::RunFrames(10, 0.05f);
    demo->OpenPanel(b);
    // Two frames make 0.10 seconds, so A is still closing when it is opened again. The switch-off
    // that was waiting for A must then not happen, while B, now the one closing, is switched off.
    engine::Runtime::RunFrames(2, 0.05f);
    demo->OpenPanel(a);
    engine::Runtime::RunFrames(30, 0.05f);
    EXPECT_TRUE(a->sceneObject()->activeSelf());
    EXPECT_TRUE(a->IsInState("Open"));
    EXPECT_FALSE(b->sceneObject()->activeSelf());
}

TEST_F(VornaDemoPanelTest, ControlsStayHiddenWhileTheClientNeverConnects) {
    MakeManager("http://127.0.0.1:9/", "", "");  // no credentials: never initialised
    Animator* login = Panel("Login");
    // Title, button and input field are children of the panel, where the demo looks for what to
    // hide. The title stays visible because it carries the connecting message.
    auto* title = SceneObject::Create("Title", login->transform())->AddComponent<engine::Text>();
    title->text = "Login";
    auto* button = SceneObject::Create("Go", login->transform())->AddComponent<engine::Button>();
    auto* name = SceneObject::Create("Name", login->transform())->AddComponent<engine::InputField>();
    VornaDemoScene* demo = Demo(login);
    auto* version = SceneObject::Create("Version")->AddComponent<engine::Text>();
    // Has to be set before the object is activated, since the demo fills in the version text as it
    // starts.
    demo->textVornaVersion = version;
    demo->sceneObject()->SetActive(true);
    engine::Runtime::RunFrames(120);
    EXPECT_EQ(version->text, "Client Version 3.0.15");
    EXPECT_EQ(title->text, "Connecting to server...");
    EXPECT_TRUE(title->sceneObject()->activeSelf());
    EXPECT_FALSE(button->sceneObject()->activeSelf());
    EXPECT_FALSE(name->sceneObject()->activeSelf());
}

TEST_F(VornaDemoPanelTest, TheDemoUserReadsItsIntegersThroughTheirText) {
    VornaDemoUser user;
    // One integer is given as the text "7" and the other as the number 120; both must read as
    // integers.
    user.FromJson(R"({"CustomData":{"myProperty1":"blue","myProperty2":"7","Coins":120}})");
    EXPECT_EQ(user.myProperty1(), "blue");
    EXPECT_EQ(user.myProperty2(), 7);
    EXPECT_EQ(user.Coins(), 120);
    user.setCoins(121);
    EXPECT_EQ(user.Coins(), 121);
}
