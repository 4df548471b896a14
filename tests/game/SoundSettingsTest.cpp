/*
 * Covers the sound settings, the click sound, the frame-rate readout and the on-screen log. A
 * slider move passes through SoundManager to the listener, or through SoundMusicManager to its
 * audio sources, and is stored in Prefs; Restart then drops the objects and reloads the
 * preferences, to show what survives. The Make helpers build small scenes, and those with
 * references to assign do so while the object is inactive. ConsoleTest is a separate fixture for
 * MeboLog, which needs no audio reset.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SoundButton.h"
#include "engine/ui/Text.h"
#include "game/MeboLog.h"
#include "game/ShowFps.h"
#include "game/SoundManager.h"
#include "game/SoundMusicManager.h"
#include "game/UiSoundList.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class SoundSettingsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The listener's volume is static and outlives the scene objects, so it is reset before
        // and after each test.
        AudioListener::ResetForTests();
    }
    void TearDown() override {
        GameTest::TearDown();
        AudioListener::ResetForTests();
    }

    /// A restart of the app: every object gone, the preferences read back from their file.
    static void Restart() {
        // Pointers taken before this call are dead afterwards, so the tests build their scene
        // again.
        Runtime::Reset();
        Prefs::Reload();
    }

    static AudioSource* Source(const char* name) {
        auto* source = SceneObject::Create(name)->AddComponent<AudioSource>();
        source->clip = std::make_shared<AudioClip>(AudioClip{name, 60.0f});
        source->loop = true;
        return source;
    }
};

struct MasterVolume {
    Slider* slider;
    SoundManager* manager;
    // This and the button stay null when the scene is built without the sound button.
    Image* buttonImage;
    SoundButton* button;
};

MasterVolume MakeMasterVolume(bool withSoundButton, float sceneValue) {
    MasterVolume m{};
    if (withSoundButton) {
        SceneObject* root = SceneObject::Create("SoundButton");
        SceneObject* go = SceneObject::Create("Button", root->transform());
        m.buttonImage = go->AddComponent<Image>();
        m.button = go->AddComponent<SoundButton>();
        m.button->onSprite = std::make_shared<Sprite>(Sprite{"sound on"});
        m.button->offSprite = std::make_shared<Sprite>(Sprite{"sound off"});
    }
    SceneObject* go = SceneObject::Create("MasterVolume");
    m.slider = go->AddComponent<Slider>();
    // Sets the scene's value without a change event, so what follows is the manager's own doing.
    m.slider->SetValueWithoutNotify(sceneValue);
    m.manager = go->AddComponent<SoundManager>();
    // The scene binds the switch to its slider.
    m.slider->onValueChanged.Add(m.manager, [manager = m.manager](float) { manager->SwitchSound(); });
    return m;
}

TEST_F(SoundSettingsTest, MasterVolumeIsAppliedStoredAsAWholeNumberAndRestored) {
    MasterVolume m = MakeMasterVolume(true, 1.0f);
    // The slider was built at 1, so the 0 checked next comes from the manager during this frame.
    Frames(1);
    EXPECT_FLOAT_EQ(m.slider->value(), 0.0f) << "no stored setting: the slider shows 0";
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(m.buttonImage->sprite->name, "sound off");

    m.slider->setValue(1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(Prefs::GetInt("sound_on"), 1);
    EXPECT_EQ(m.buttonImage->sprite->name, "sound on");
    m.slider->setValue(0.7f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.7f);
    EXPECT_EQ(Prefs::GetInt("sound_on"), 0) << "0.7 is stored truncated";

    // 0.7 left a stored 0; this puts a 1 there for the restart to bring back.
    m.slider->setValue(1.0f);
    Restart();
    // The new slider is built at 1.0, equal to the stored setting, so restoring it changes nothing
    // on the slider. The listener goes from 0.25 to 1.0 only if the manager applies the volume
    // itself.
    AudioListener::setVolume(0.25f);
    MasterVolume again = MakeMasterVolume(true, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(again.slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f) << "the restored setting is heard even without a change";

    Restart();
    MasterVolume bare = MakeMasterVolume(false, 1.0f);
    Frames(1);
    // The stored 1 was restored, so 0 is a real change. The default of -1 below tells a stored 0
    // from a missing key.
    bare.slider->setValue(0.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f) << "without the sound button the volume is still applied";
    EXPECT_EQ(Prefs::GetInt("sound_on", -1), 0);
}

struct VolumeScene {
    Slider* music;
    Slider* effects;
    AudioSource* theme;
    AudioSource* click;
    SoundMusicManager* manager;
};

// The defaults differ from each other and from the first-run 0.5, so swapped sliders or an
// unwanted restore would show.
VolumeScene MakeVolumes(float sceneMusic = 0.8f, float sceneEffects = 0.6f) {
    VolumeScene s{};
    s.music = SceneObject::Create("MusicSlider")->AddComponent<Slider>();
    s.music->SetValueWithoutNotify(sceneMusic);
    s.effects = SceneObject::Create("EffectsSlider")->AddComponent<Slider>();
    s.effects->SetValueWithoutNotify(sceneEffects);
    auto* theme = SceneObject::Create("Theme")->AddComponent<AudioSource>();
    auto* click = SceneObject::Create("Click")->AddComponent<AudioSource>();
    s.theme = theme;
    s.click = click;
    SceneObject* go = SceneObject::Create("Volumes");
    go->SetActive(false);
    s.manager = go->AddComponent<SoundMusicManager>();
    s.manager->MusicSlider = s.music;
    s.manager->SoundSlider = s.effects;
    s.manager->musicSource = {theme};
    s.manager->efxSource = {click};
    go->SetActive(true);
    return s;
}

// The preference P_Frist is not set here, which makes this a first run; the tests below set it to
// 1 to get the restoring path. The source stays at volume 1, as only the preferences are written.
TEST_F(SoundSettingsTest, FirstRunStoresHalfVolumesAndLeavesTheScenesSliders) {
    VolumeScene s = MakeVolumes();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("musicvol"), 0.5f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("efxvol"), 0.5f);
    EXPECT_FLOAT_EQ(s.music->value(), 0.8f);
    EXPECT_FLOAT_EQ(s.effects->value(), 0.6f);
    EXPECT_FLOAT_EQ(s.theme->volume, 1.0f);
    EXPECT_EQ(SoundMusicManager::Instance(), s.manager);
}

TEST_F(SoundSettingsTest, LaterRunsRestoreTheStoredVolumesRaisingNearSilentOnes) {
    struct Case {
        float music, effects, expectedMusic, expectedEffects;
    };
    // Music at 0.05 or 0.1 is raised to 0.2, and effects at 0.08 or 0.1 to 0.3, so 0.1 itself
    // still counts as near silent. 0.4 and 0.9 come back unchanged.
    const Case cases[] = {{0.05f, 0.08f, 0.2f, 0.3f}, {0.4f, 0.9f, 0.4f, 0.9f}, {0.1f, 0.1f, 0.2f, 0.3f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.music);
        // Removes the manager of the previous round; otherwise the next one would be a duplicate
        // and hand over to it.
        Restart();
        Prefs::SetInt("P_Frist", 1);
        Prefs::SetFloat("musicvol", c.music);
        Prefs::SetFloat("efxvol", c.effects);
        // The music slider already shows the expected value, so no change event can carry it to
        // the source; the effects slider starts at 0.6 and does change. Both routes must end with
        // the sources at the sliders' values.
        VolumeScene s = MakeVolumes(c.expectedMusic, 0.6f);
        EXPECT_FLOAT_EQ(s.music->value(), c.expectedMusic);
        EXPECT_FLOAT_EQ(s.effects->value(), c.expectedEffects);
        EXPECT_FLOAT_EQ(s.theme->volume, c.expectedMusic) << "the sources play at what the sliders show";
        EXPECT_FLOAT_EQ(s.click->volume, c.expectedEffects);
    }
}

TEST_F(SoundSettingsTest, VolumeSliderMoveIsHeardAndSurvivesARestart) {
    Prefs::SetInt("P_Frist", 1);
    VolumeScene s = MakeVolumes();
    // Both values lie above the near-silent limit, so a restart returns them without the raise.
    s.music->setValue(0.35f);
    s.effects->setValue(0.65f);
    EXPECT_FLOAT_EQ(s.theme->volume, 0.35f);
    EXPECT_FLOAT_EQ(s.click->volume, 0.65f);

    Restart();
    // Built with 0.8 and 0.6 again, so the restored values cannot come from the scene.
    VolumeScene again = MakeVolumes();
    EXPECT_FLOAT_EQ(again.music->value(), 0.35f);
    EXPECT_FLOAT_EQ(again.theme->volume, 0.35f);
    EXPECT_FLOAT_EQ(again.click->volume, 0.65f);
}

TEST_F(SoundSettingsTest, LaterSceneHandsItsSourcesAndSlidersToTheKeptInstance) {
    Prefs::SetInt("P_Frist", 1);
    Prefs::SetFloat("musicvol", 0.4f);
    Prefs::SetFloat("efxvol", 0.9f);
    // Stays null until the scene callback runs, which lets the ASSERT below prove that the scene
    // was built.
    VolumeScene* second = nullptr;
    VolumeScene built{};
    // Tells afterwards whether the second manager was destroyed, when built.manager may no longer
    // be used.
    Handle<SoundMusicManager> duplicate;
    SceneManager::Register(71, "Volumes2", [&] {
        built = MakeVolumes(0.5f, 0.5f);
        second = &built;
        duplicate = built.manager;
    });
    VolumeScene first = MakeVolumes();
    Handle<SoundMusicManager> kept(first.manager);
    // At a start, 0.05 would be raised to 0.2, as in the cases above. Finding exactly 0.05 later
    // shows that the hand-over follows another rule.
    first.music->setValue(0.05f);  // the player turns the music all but off
    // The first scene's sliders and sources are not children of its manager, so they go with the
    // scene while the manager stays.
    SceneManager::LoadSceneNow(71);
    Frames(1);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(kept);
    EXPECT_EQ(SoundMusicManager::Instance(), kept.get());
    EXPECT_FALSE(duplicate) << "the duplicate removed itself";
    EXPECT_EQ(kept->MusicSlider.get(), second->music) << "it took the new scene's sliders for its lost ones";
    EXPECT_FLOAT_EQ(second->music->value(), 0.05f) << "exactly the stored volume, without the raise";
    EXPECT_FLOAT_EQ(second->effects->value(), 0.9f);
    EXPECT_FLOAT_EQ(second->theme->volume, 0.05f);
    EXPECT_FLOAT_EQ(second->click->volume, 0.9f);

    second->effects->setValue(0.25f);
    EXPECT_FLOAT_EQ(second->click->volume, 0.25f) << "the kept instance drives the new scene's sources";
    EXPECT_FLOAT_EQ(Prefs::GetFloat("efxvol"), 0.25f);

    auto clip = std::make_shared<AudioClip>(AudioClip{"ding", 0.5f});
    // The clip is put on the effects source and played there, which is now the second scene's.
    kept->PlaySingle(clip);
    EXPECT_TRUE(second->click->isPlaying());
    EXPECT_EQ(second->click->clip, clip);

    AudioSource* other = Source("Other");
    // The object stays inactive so that this extra manager does not start up and remove itself as
    // a duplicate before the call.
    SceneObject* idle = SceneObject::Create("Idle");
    idle->SetActive(false);
    idle->AddComponent<SoundMusicManager>()->SourceInMusic({other});  // called on any instance, it hands over
    second->music->setValue(0.6f);
    EXPECT_FLOAT_EQ(other->volume, 0.6f);
}

TEST_F(SoundSettingsTest, ClickSoundIsNotRestartedWhilePlaying) {
    SceneObject* speaker = SceneObject::Create("Click");
    speaker->SetActive(false);
    auto* sound = speaker->AddComponent<AudioSource>();
    // Set before activation; a sound played on creation would add to the count checked below.
    sound->playOnCreate = false;
    sound->clip = std::make_shared<AudioClip>(AudioClip{"click", 0.5f});
    speaker->SetActive(true);
    auto* a = SceneObject::Create("A")->AddComponent<Button>();
    auto* b = SceneObject::Create("B")->AddComponent<Button>();
    SceneObject* go = SceneObject::Create("Clicks");
    go->SetActive(false);
    auto* list = go->AddComponent<UiSoundList>();
    list->ButtonList = {a, b};
    list->ButtonSound = sound;
    go->SetActive(true);

    // Both buttons share one source, so the second click falls within the 0.5 s clip and is
    // ignored. After 0.6 s the clip has ended, and a click plays it again.
    a->Click();
    b->Click();
    EXPECT_EQ(sound->plays(), 1);
    Runtime::RunFor(0.6f);
    b->Click();
    EXPECT_EQ(sound->plays(), 2);
}

TEST_F(SoundSettingsTest, FrameRateReadoutRoundsTheRateOfEachPeriod) {
    // 59 frames pass in 0.98 real seconds, whatever the frame count; the game runs 30 frames a second.
    Time::SetRealtimeClock([] { return Time::frameCount() * (0.98 / 59.0); });
    auto* label = SceneObject::Create("Fps")->AddComponent<Text>();
    label->text = "placeholder";
    auto* readout = SceneObject::Create("Readout")->AddComponent<ShowFps>();
    readout->tt = label;
    // About 27 frames pass here, some 0.45 s on the replaced clock, and the next run brings it to
    // about 33. The text then shows 59 / 0.98 = 60.2 rounded to 60, whereas a rate taken from game
    // time would be 30.
    Runtime::RunFor(0.9f, 1.0f / 30.0f);
    EXPECT_EQ(label->text, "") << "nothing to show before the first period has ended";
    Runtime::RunFor(0.2f, 1.0f / 30.0f);
    EXPECT_EQ(label->text, "FPS: 60");

    Object::DestroyImmediate(readout->sceneObject());
    // More than twice the frames the first text needed, so a readout that was still running would
    // have had time to write again.
    Frames(70);
    EXPECT_EQ(label->text, "FPS: 60");

    auto* quitter = SceneObject::Create("Quit")->AddComponent<ShowFps>();
    // Only a quit request is recorded, so the test carries on and can check it.
    quitter->quick();
    EXPECT_TRUE(Application::quitRequested());
}

class ConsoleTest : public GameTest {
protected:
    // The label may be null: entries are then still collected in the queue and in myLog. The frame
    // lets the console finish starting, after which it holds one entry of its own.
    MeboLog* MakeConsole(Text* label) {
        SceneObject* go = SceneObject::Create("Console");
        go->SetActive(false);
        auto* console = go->AddComponent<MeboLog>();
        console->logtext = label;
        go->SetActive(true);
        Frames(1);
        return console;
    }
};

TEST_F(ConsoleTest, KeepsTheLatestFiftyOneEntriesAndExceptionsBringTheirStackTrace) {
    auto* label = SceneObject::Create("ConsoleText")->AddComponent<Text>();
    MeboLog* console = MakeConsole(label);
    ASSERT_EQ(console->myLogQueue.size(), 1u);
    EXPECT_EQ(label->text, "\n [Info] : 含有log输出");

    for (int i = 0; i < 60; ++i) Log::Info("line " + std::to_string(i));
    EXPECT_EQ(console->myLogQueue.size(), 51u);
    EXPECT_EQ(console->allnum, 51);
    EXPECT_EQ(console->myLogQueue.front(), "\n [Info] : line 9");
    EXPECT_EQ(console->myLogQueue.back(), "\n [Info] : line 59");

    // The message and its stack trace are separate entries but push out only one, so the queue
    // grows from 51 to 52. The warning and the assert below each add one and remove one, so it
    // stays at 52.
    Log::Exception("boom", "at Claw.Drop()");
    EXPECT_EQ(console->myLogQueue.size(), 52u) << "two entries in, one out";
    EXPECT_EQ(console->myLogQueue.back(), "\nat Claw.Drop()");
    Log::Warning("careful");
    Log::Assert(false, "broken");
    EXPECT_EQ(console->myLogQueue.size(), 52u);
    // Only the end is compared, as older lines still stand before it; entries carry their own
    // leading line break and are joined without a separator.
    std::string tail = "\n [Exception] : boom\nat Claw.Drop()\n [Warning] : careful\n [Assert] : broken";
    EXPECT_EQ(label->text.substr(label->text.size() - tail.size()), tail);
    EXPECT_EQ(label->text, console->myLog);
}

TEST_F(ConsoleTest, CollectsOnlyWhileEnabledAndShowsOtherThreadsMessagesFromTheMainThread) {
    MeboLog* console = MakeConsole(nullptr);
    // Disabling stops the collecting but keeps the queue: the startup entry and "heard" make two,
    // without "unheard".
    console->setEnabled(false);
    Log::Info("unheard");
    console->setEnabled(true);
    Log::Info("heard");
    ASSERT_EQ(console->myLogQueue.size(), 2u) << "the queue survives, and nothing came in while disabled";
    EXPECT_EQ(console->myLog, "\n [Info] : 含有log输出\n [Info] : heard");

    std::thread worker([] { Log::Info("from a worker"); });
    // After the join the message has certainly been logged, so a count still at 2 shows that it is
    // held back until the main thread runs a frame.
    worker.join();
    EXPECT_EQ(console->myLogQueue.size(), 2u);
    Frames(1);
    EXPECT_EQ(console->myLogQueue.back(), "\n [Info] : from a worker");
}

}  // namespace
