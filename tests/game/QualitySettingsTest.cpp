/*
 * Checks how KwoQuality turns slider values and scene flags into shader keywords, anti-aliasing, a
 * frame rate and a vsync count. MakeQuality builds the settings object, its sliders and a shadow
 * camera; the tests then move a slider or load a second scene and read the result back from
 * Shader, Screen and Application. That state is global, so a case that expects a value must start
 * from a different one.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/Shader.h"
#include "engine/ui/Slider.h"
#include "game/KwoQuality.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

struct QualityScene {
    KwoQuality* quality;
    // Goes false once the component is destroyed; the raw pointer beside it gives no such sign.
    Handle<KwoQuality> handle;
    Slider* tier;
    Slider* vsync;
    SceneObject* shadowCam;
};

/// A settings object with its two sliders below it (so they go wherever it goes) and a shadow camera in the scene.
QualityScene MakeQuality(bool shadows = true, bool underwater = false) {
    QualityScene s{};
    SceneObject* go = SceneObject::Create("Quality");
    s.tier = SceneObject::Create("QualitySlider", go->transform())->AddComponent<Slider>();
    s.vsync = SceneObject::Create("VsyncSlider", go->transform())->AddComponent<Slider>();
    for (Slider* slider : {s.tier, s.vsync}) {
        // The range leaves room for the inputs -0.1 and 7.0, on both sides of the tier limits.
        slider->minValue = -1.0f;
        slider->maxValue = 7.0f;
    }
    s.shadowCam = SceneObject::Create("ShadowCam");
    // Inactive until the sliders, camera and flags are assigned, so that code run on activation
    // finds them set.
    go->SetActive(false);
    s.quality = go->AddComponent<KwoQuality>();
    s.quality->QuilySlider = s.tier;
    s.quality->VsyncSlider = s.vsync;
    s.quality->ShadowCam = s.shadowCam;
    s.quality->Shadowkey = shadows;
    s.quality->cs = underwater;
    go->SetActive(true);
    s.handle = s.quality;
    return s;
}

bool ShadowsOn() {
    bool on = Shader::IsKeywordEnabled("MEBOSHAWDOWS_ON");
    // EXPECT, because gtest's fatal ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_NE(on, Shader::IsKeywordEnabled("MEBOSHAWDOWS_OFF")) << "exactly one shadow keyword is on";
    return on;
}

bool UnderwaterOn() {
    bool on = Shader::IsKeywordEnabled("UNDERWATER_ON");
    EXPECT_NE(on, Shader::IsKeywordEnabled("UNDERWATER_OFF")) << "exactly one underwater keyword is on";
    return on;
}

class QualitySettingsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Application::SetPlatform(RuntimePlatform::Android);
    }
};

TEST_F(QualitySettingsTest, CreationCapsMobileFrameRateAndAppliesTheScenesLook) {
    QualityScene s = MakeQuality(true, false);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_TRUE(ShadowsOn());
    EXPECT_FALSE(UnderwaterOn());
    EXPECT_EQ(KwoQuality::Instance(), s.quality);

    s.quality->OnCS(true);
    EXPECT_TRUE(UnderwaterOn());
    s.quality->OnValueChange(false);
    EXPECT_FALSE(ShadowsOn());
    EXPECT_FALSE(s.shadowCam->activeSelf());
}

TEST_F(QualitySettingsTest, QualitySliderSelectsTheTierByHalfOpenRanges) {
    // The table probes both sides of each limit: below 1 is the low tier, 1.0 up to 1.999 the
    // middle one, and 2.0 already the high one.
    struct Case {
        float value;
        bool shadows;
        int antiAliasing;
        int frameRate;
    };
    // Each case starts from the opposite tier's state, so a tier that changes nothing shows.
    const Case cases[] = {
        {0.0f, false, 0, -1}, {0.5f, false, 0, -1}, {1.0f, true, 0, 30},
        {1.999f, true, 0, 30}, {2.0f, true, 1, -1}, {7.0f, true, 1, -1},
    };
    QualityScene s = MakeQuality();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        s.tier->setValue(c.shadows ? 0.0f : 2.0f);
        s.tier->setValue(c.value);
        EXPECT_EQ(ShadowsOn(), c.shadows);
        EXPECT_EQ(s.shadowCam->activeSelf(), c.shadows);
        EXPECT_EQ(Screen::antiAliasing(), c.antiAliasing);
        EXPECT_EQ(Application::targetFrameRate(), c.frameRate);
    }

    // The high tier comes first because a fall to the low tier would then show as shadows off and
    // anti-aliasing 0.
    s.tier->setValue(2.0f);
    s.tier->setValue(-0.1f);
    EXPECT_TRUE(ShadowsOn()) << "a negative value changes nothing";
    EXPECT_EQ(Screen::antiAliasing(), 1);

    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    // 144 is neither the 30 nor the -1 that the tiers set, so any write to the frame rate would
    // show.
    Application::setTargetFrameRate(144);
    s.tier->setValue(1.0f);
    EXPECT_EQ(Application::targetFrameRate(), 144) << "off mobile the frame rate is left alone";
}

TEST_F(QualitySettingsTest, VsyncSliderSelectsTheCount) {
    QualityScene s = MakeQuality();
    // Order matters: -0.1 follows 7.0 and must leave its count of 2 standing.
    const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 1}, {7.0f, 2}, {-0.1f, 2}, {1.0f, 1}, {0.0f, 0}};
    for (auto [value, count] : cases) {
        s.vsync->setValue(value);
        EXPECT_EQ(Screen::vSyncCount(), count) << value;
    }
}

TEST_F(QualitySettingsTest, LaterSceneReappliesItsLookWhileTheKeptInstanceAnswersTheSliders) {
    QualityScene first = MakeQuality(true, false);
    QualityScene second{};
    // The callback runs only when scene 72 is loaded, so second stays empty until then.
    SceneManager::Register(72, "Underwater", [&] { second = MakeQuality(false, true); });
    // Going to 1.0 first makes the 0.0 below a real change of value.
    first.tier->setValue(1.0f);
    first.tier->setValue(0.0f);  // the player picks the low tier
    EXPECT_EQ(Application::targetFrameRate(), -1);

    SceneManager::LoadSceneNow(72);
    Frames(1);
    EXPECT_EQ(Application::targetFrameRate(), 30) << "every scene load caps the mobile frame rate again";
    EXPECT_TRUE(UnderwaterOn());
    EXPECT_FALSE(ShadowsOn());
    ASSERT_TRUE(first.handle);
    EXPECT_EQ(KwoQuality::Instance(), first.quality);
    EXPECT_FALSE(second.handle) << "the duplicate removed itself";
    EXPECT_EQ(first.quality->ShadowCam.get(), second.shadowCam) << "it took the new scene's shadow camera";

    // This slider is a child of the kept object and so outlived the load.
    first.tier->setValue(2.0f);
    EXPECT_TRUE(ShadowsOn());
    EXPECT_TRUE(second.shadowCam->activeSelf()) << "the kept sliders switch the new scene's shadow camera";
    EXPECT_EQ(Screen::antiAliasing(), 1);
}

}  // namespace
