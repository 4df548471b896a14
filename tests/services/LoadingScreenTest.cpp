// Loading screens: the background load held at its hold point, activation by key, at once or by call, and what
// each screen shows.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Image.h"
#include "services/LoadScenes.h"
#include "services/LoadScenesSet.h"
#include "services/LoadScenespress.h"
#include "services/LoadScenespress_panel.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

constexpr int kNext = 71;

class LoadingScreenTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        SceneManager::Register(kNext, "LoadingNext", [] { GameObject::Create("next-scene-object"); });
    }
    static bool Arrived() { return GameObject::Find("next-scene-object") != nullptr; }
    /// A slider kept across the scene load, so a test can read it after the loader is gone.
    static Slider* KeptSlider() {
        GameObject* go = GameObject::Create("Slider");
        Object::DontDestroyOnLoad(go);
        return go->AddComponent<Slider>();
    }
    LoadScenes* MakeLoadScenes(bool autokey, Slider* slider) {
        GameObject* go = GameObject::Create("Loading");
        go->SetActive(false);
        auto* loader = go->AddComponent<LoadScenes>();
        loader->levelint = kNext;
        loader->autokey = autokey;
        loader->SD = slider;
        loader->IG = GameObject::Create("Image", go->transform())->AddComponent<Image>();
        go->SetActive(true);
        return loader;
    }
};

}  // namespace

TEST_F(LoadingScreenTest, LoadScenesWithAutokeyActivatesAtTheHoldPoint) {
    LogCapture log;
    Slider* slider = KeptSlider();
    MakeLoadScenes(true, slider);
    Frames(10);
    EXPECT_TRUE(Arrived());
    EXPECT_EQ(log.Count("Press a key to start"), 1);
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_TRUE(log.Contains("porss remove"));
}

TEST_F(LoadingScreenTest, LoadScenesHoldsAFullSliderUntilAKeyOrItsCall) {
    for (bool byKey : {true, false}) {
        Runtime::Reset();
        SceneManager::Register(kNext, "LoadingNext", [] { GameObject::Create("next-scene-object"); });
        LogCapture log;
        Slider* slider = KeptSlider();
        LoadScenes* loader = MakeLoadScenes(false, slider);
        Frames(30);
        EXPECT_FALSE(Arrived());
        EXPECT_EQ(slider->value(), 1.0f);
        EXPECT_TRUE(loader->loadfinishkey);
        EXPECT_EQ(log.Count("Press a key to start"), 1);
        if (byKey)
            ScriptedInput::PressKey(KeyCode::Space);
        else
            loader->gameObject()->SendMessage("LoadScene");
        Frames(3);
        EXPECT_TRUE(Arrived()) << (byKey ? "key" : "call");
        ScriptedInput::ReleaseKey(KeyCode::Space);
    }
}

TEST_F(LoadingScreenTest, APressLoaderWaitsForItsButtonThenActivatesAtOnce) {
    GameObject* go = GameObject::Create("Loading");
    go->SetActive(false);
    auto* loader = go->AddComponent<LoadScenespress>();
    loader->levelint = kNext;
    go->SetActive(true);
    Frames(10);
    EXPECT_FALSE(Arrived());
    EXPECT_FALSE(loader->operation());
    go->SendMessage("press");
    Frames(5);
    EXPECT_TRUE(Arrived());
}

TEST_F(LoadingScreenTest, ThePanelLoaderShowsItsPanelAndAFullPercentageAtTheHoldPoint) {
    GameObject* kept = GameObject::Create("Kept");
    Object::DontDestroyOnLoad(kept);
    GameObject* panel = GameObject::Create("Panel", kept->transform());
    auto* text = GameObject::Create("Percent", kept->transform())->AddComponent<Text>();
    auto* slider = GameObject::Create("Slider", kept->transform())->AddComponent<Slider>();

    GameObject* go = GameObject::Create("Loading");
    go->SetActive(false);
    auto* loader = go->AddComponent<LoadScenespress_panel>();
    loader->levelint = kNext;
    loader->Transbg = panel->transform();
    loader->SD = slider;
    loader->TTT = text;
    go->SetActive(true);
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());
    loader->press();
    EXPECT_TRUE(panel->activeSelf());
    Frames(5);
    EXPECT_TRUE(Arrived());
    EXPECT_EQ(text->text, "載入場景:100%");
    EXPECT_EQ(LoadScenespress_panel::PercentText(0.456f), "載入場景:45%");
}

TEST_F(LoadingScreenTest, ThePanelLoaderTakesWhatItLacksFromTheScenesSet) {
    auto* set = GameObject::Create("Set")->AddComponent<LoadScenesSet>();
    set->Transbg = GameObject::Create("SharedPanel")->transform();
    set->SD = GameObject::Create("SharedSlider")->AddComponent<Slider>();
    set->TTT = GameObject::Create("SharedText")->AddComponent<Text>();
    auto* own = GameObject::Create("OwnText")->AddComponent<Text>();

    GameObject* go = GameObject::Create("Loading");
    go->SetActive(false);
    auto* loader = go->AddComponent<LoadScenespress_panel>();
    loader->TTT = own;
    go->SetActive(true);
    EXPECT_EQ(loader->Transbg.get(), set->Transbg.get());
    EXPECT_EQ(loader->SD.get(), set->SD.get());
    EXPECT_EQ(loader->TTT.get(), own);
}
