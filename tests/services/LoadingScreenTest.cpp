// Loading screens: the background load held at its hold point, activation by key, at once or by call, and what
// each screen shows.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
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
        // The next scene does nothing but create a marker object, and Arrived looks for that
        // marker.
        SceneManager::Register(kNext, "LoadingNext", [] { SceneObject::Create("next-scene-object"); });
    }
    static bool Arrived() { return SceneObject::Find("next-scene-object") != nullptr; }
    /// A slider kept across the scene load, so a test can read it after the loader is gone.
    static Slider* KeptSlider() {
        SceneObject* go = SceneObject::Create("Slider");
        Object::KeepAcrossScenes(go);
        return go->AddComponent<Slider>();
    }
    // Fields are set while the object is inactive, since the loader starts its background load by
    // itself once active. The image is a child of the loader and goes away with it, whereas the
    // slider comes from the caller and may be kept.
    LoadScenes* MakeLoadScenes(bool autokey, Slider* slider) {
        SceneObject* go = SceneObject::Create("Loading");
        go->SetActive(false);
        auto* loader = go->AddComponent<LoadScenes>();
        loader->levelint = kNext;
        loader->autokey = autokey;
        loader->SD = slider;
        loader->IG = SceneObject::Create("Image", go->transform())->AddComponent<Image>();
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
    // The prompt is logged even when autokey goes on without a key, and once rather than in every
    // frame at the hold point.
    EXPECT_EQ(log.Count("Press a key to start"), 1);
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_TRUE(log.Contains("porss remove"));
}

TEST_F(LoadingScreenTest, LoadScenesHoldsAFullSliderUntilAKeyOrItsCall) {
    for (bool byKey : {true, false}) {
        // The second round needs a fresh runtime, because the first one ended in the next scene.
        // The scene is then registered again for it.
        Runtime::Reset();
        SceneManager::Register(kNext, "LoadingNext", [] { SceneObject::Create("next-scene-object"); });
        LogCapture log;
        Slider* slider = KeptSlider();
        LoadScenes* loader = MakeLoadScenes(false, slider);
        // Three times the frames in which the autokey loader arrives, so not having arrived means
        // that the load is held, not slow.
        Frames(30);
        EXPECT_FALSE(Arrived());
        EXPECT_EQ(slider->value(), 1.0f);
        EXPECT_TRUE(loader->loadfinishkey);
        EXPECT_EQ(log.Count("Press a key to start"), 1);
        // The two ways out of the hold: a key press, or LoadScene called by name on the loader's
        // object.
        if (byKey)
            ScriptedInput::PressKey(KeyCode::Space);
        else
            loader->sceneObject()->SendByName("LoadScene");
        Frames(3);
        EXPECT_TRUE(Arrived()) << (byKey ? "key" : "call");
        ScriptedInput::ReleaseKey(KeyCode::Space);
    }
}

TEST_F(LoadingScreenTest, APressLoaderWaitsForItsButtonThenActivatesAtOnce) {
    SceneObject* go = SceneObject::Create("Loading");
    go->SetActive(false);
    auto* loader = go->AddComponent<LoadScenespress>();
    loader->levelint = kNext;
    go->SetActive(true);
    Frames(10);
    EXPECT_FALSE(Arrived());
    // Not even the background load has begun before the press, unlike LoadScenes, which loads at
    // once and holds only the activation.
    EXPECT_FALSE(loader->operation());
    go->SendByName("press");
    Frames(5);
    EXPECT_TRUE(Arrived());
}

TEST_F(LoadingScreenTest, ThePanelLoaderShowsItsPanelAndAFullPercentageAtTheHoldPoint) {
    // Panel, text and slider hang under one kept object, so they can still be read once the scene
    // change has removed the loader.
    SceneObject* kept = SceneObject::Create("Kept");
    Object::KeepAcrossScenes(kept);
    SceneObject* panel = SceneObject::Create("Panel", kept->transform());
    auto* text = SceneObject::Create("Percent", kept->transform())->AddComponent<Text>();
    auto* slider = SceneObject::Create("Slider", kept->transform())->AddComponent<Slider>();

    SceneObject* go = SceneObject::Create("Loading");
    go->SetActive(false);
    auto* loader = go->AddComponent<LoadScenespress_panel>();
    loader->levelint = kNext;
    loader->Transbg = panel->transform();
    loader->SD = slider;
    loader->TTT = text;
    go->SetActive(true);
    Frames(1);
    // The panel was created active, so it is the loader that hid it.
    EXPECT_FALSE(panel->activeSelf());
    loader->press();
    // No frame runs between the press and this check: the panel must appear within the call
    // itself.
    EXPECT_TRUE(panel->activeSelf());
    Frames(5);
    EXPECT_TRUE(Arrived());
    EXPECT_EQ(text->text, "載入場景:100%");
    // The percentage is cut, not rounded: 0.456 gives 45.6 and shows as 45.
    EXPECT_EQ(LoadScenespress_panel::PercentText(0.456f), "載入場景:45%");
}

TEST_F(LoadingScreenTest, ThePanelLoaderTakesWhatItLacksFromTheScenesSet) {
    // The set has to exist before the loader becomes active, because that is when the loader looks
    // for what it lacks.
    auto* set = SceneObject::Create("Set")->AddComponent<LoadScenesSet>();
    set->Transbg = SceneObject::Create("SharedPanel")->transform();
    set->SD = SceneObject::Create("SharedSlider")->AddComponent<Slider>();
    set->TTT = SceneObject::Create("SharedText")->AddComponent<Text>();
    auto* own = SceneObject::Create("OwnText")->AddComponent<Text>();

    SceneObject* go = SceneObject::Create("Loading");
    go->SetActive(false);
    auto* loader = go->AddComponent<LoadScenespress_panel>();
    // Only the text is given to the loader. It must survive, while the two empty fields are filled
    // from the set.
    loader->TTT = own;
    go->SetActive(true);
    // Checked without running a frame: the fields are filled during SetActive(true).
    EXPECT_EQ(loader->Transbg.get(), set->Transbg.get());
    EXPECT_EQ(loader->SD.get(), set->SD.get());
    EXPECT_EQ(loader->TTT.get(), own);
}
