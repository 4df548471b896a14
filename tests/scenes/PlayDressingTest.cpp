// The dressed play scene as the player meets it: the claw's grab and release on screen, the screen texture and
// the blur behind the settings panel, the view control's stored speed, and the poster and version check read
// from the content folder the game writes for its host.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/CoolGaussianBlur.h"
#include "effects/KwoMeshColor.h"
#include "effects/ScreenBlurBox.h"
#include "effects/ScreenTexture.h"
#include "effects/Screenwater_UI.h"
#include "engine/anim/Animator.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameSystem.h"
#include "game/HandRotCam.h"
#include "game/KwoClawEngine.h"
#include "game/KwoQuality.h"
#include "online/VornaAppCredentials.h"
#include "scenes/PlayScenes.h"
#include "server/VornaService.h"
#include "services/ContentFolder.h"
#include "services/LoadWebTex.h"
#include "services/WebAdress.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

// Loads the real play scene for each test and reads the state of its objects by path.
// ServeDefaultContent, where used, comes before Load, so that the site's address already points at
// the local service when the scene starts.
class PlayDressingTest : public RuntimeTest {
protected:
    void SetUp() override {
        // Real time runs with game time, so timed effects depend on the number of frames and not
        // on the machine's speed.
        Time::SetRealtimeClock([] { return static_cast<double>(Time::unscaledTime()); });
        RuntimeTest::SetUp();
        Input::Reset();
        Time::setFixedDeltaTime(kStep);
        scenes::RegisterPlayScenes();
        // The address is static and outlasts the test, so TearDown puts it back.
        savedSite = WebAdress::url_pre;
    }
    void TearDown() override {
        // The scene goes first, while the service and the address it uses are still in place.
        Runtime::Reset();
        service.reset();
        WebAdress::url_pre = savedSite;
        RuntimeTest::TearDown();
        Time::SetRealtimeClock(nullptr);
    }

    /// Serves the content folder the game writes for its host, and points the maker's site at it.
    void ServeDefaultContent() {
        std::string content = dataDir + "/content";
        ASSERT_TRUE(ContentFolder::Write(content, ContentFolder::DefaultPlan(1, 1)));
        auto app = online::VornaAppCredentials::LoadOrCreate(dataDir);
        ASSERT_TRUE(app);
        server::ServiceSettings settings;
        settings.dataDir = dataDir + "/service";
        settings.appId = app->appId;
        settings.appSecret = app->appSecret;
        settings.contentDir = content;
        service = std::make_unique<server::VornaService>(settings);
        ASSERT_GT(service->Start(), 0) << service->error();
        // The address is read after the check above, when the service is known to have started.
        WebAdress::url_pre = service->contentUrl();
    }

    /// Loads the play scene and lets the pile settle, with drops uncharged (no online account) and the countdown
    /// held.
    void Load() {
        SceneManager::LoadSceneNow(scenes::kPlaySceneIndex);
        claw = Object::FindFirst<KwoClawEngine>();
        ASSERT_TRUE(claw);
        Runtime::RunFor(7.0f, kStep);
        // Done after 7 s, which is 350 frames, so that handlers added while the scene started up
        // are cleared as well.
        claw->DownAtion.Clear();
        Object::FindFirst<GameSystem>()->TimeKey = false;
    }

    // Returns false when maxFrames pass without success; at 0.02 s a frame, 600 frames are 12 s of
    // play.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        return Runtime::RunUntil(
            [&] {
                WebRequest::Poll(WebRequest::activeCount() > 0 ? 5 : 0);
                return done();
            },
            maxFrames, kStep);
    }

    static SceneObject* Shown(const char* path) { return SceneObject::Find(path); }
    // The object is tested for null first, so a path that finds nothing counts as inactive.
    static bool Active(const char* path) { return Shown(path) && Shown(path)->activeInHierarchy(); }

    KwoClawEngine* claw = nullptr;
    std::unique_ptr<server::VornaService> service;
    std::string savedSite;
};

TEST_F(PlayDressingTest, TheClawsGrabAndReleaseSwitchTheFeedbackOnScreen) {
    Load();
    auto* lights = Shown("Dressing/Lights")->GetComponent<Animator>();
    EXPECT_TRUE(Active("Canvas/Status/Steer"));
    EXPECT_FALSE(Active("Canvas/Status/Grab"));

    claw->setGameKey_P(true);
    Shown("Canvas/Drop")->GetComponent<Button>()->Click();
    ASSERT_TRUE(RunUntil([] { return Active("Canvas/Status/Grab"); }, 600)) << "the claw locks on its grab";
    EXPECT_FALSE(Active("Canvas/Status/Steer"));
    // The history is compared whole, so an exact match also rules out a trigger fired twice.
    EXPECT_EQ(lights->triggerHistory(), std::vector<std::string>{"waring"});

    ASSERT_TRUE(RunUntil([] { return Active("Canvas/Status/Steer"); }, 1000)) << "the claw opens over the basket";
    EXPECT_FALSE(Active("Canvas/Status/Grab"));
    EXPECT_EQ(lights->triggerHistory(), (std::vector<std::string>{"waring", "bright"}));
}

TEST_F(PlayDressingTest, TheScreenTextureRunsBesideTheViewAndTheBlurComesWithTheSettings) {
    Load();
    auto* eye = Shown("View/Main Camera")->GetComponent<Camera>();
    auto* grab = Shown("View/Main Camera/ScreenCamera")->GetComponent<ScreenTexture>();
    ASSERT_TRUE(grab->tt) << "switched on at the first frame";
    EXPECT_EQ(Shader::GetGlobalTexture("sc"), grab->tt);
    EXPECT_EQ(eye->targetTexture(), nullptr) << "the player's view still goes to the screen";
    EXPECT_EQ(Shown("View")->GetComponent<HandRotCam>()->normalspeed, 100.0f);
    EXPECT_EQ(Prefs::GetFloat("camspeed"), 100.0f);
    Shown("Canvas/Settings/CamSpeed")->GetComponent<Slider>()->setValue(180.0f);
    // The stored value is checked without a frame in between: moving the slider writes it at once.
    EXPECT_EQ(Prefs::GetFloat("camspeed"), 180.0f);

    auto* blur = eye->GetComponent<ScreenBlurBox>();
    auto* panel = Shown("Canvas/Settings")->GetComponent<CanvasGroup>();
    auto* settings = Shown("Canvas/SettingsButton")->GetComponent<Button>();
    EXPECT_FALSE(blur->enabled());
    EXPECT_EQ(panel->alpha, 0.0f);
    settings->Click();
    // 40 frames are 0.8 s, within which the fade must reach its end value exactly.
    Frames(40, kStep);
    EXPECT_EQ(panel->alpha, 1.0f);
    EXPECT_TRUE(blur->enabled());
    EXPECT_GE(blur->SA, 0.5f);
    settings->Click();
    Frames(40, kStep);
    EXPECT_EQ(panel->alpha, 0.0f);
    EXPECT_FALSE(blur->enabled()) << "faded out and switched off";
}

TEST_F(PlayDressingTest, ThePosterAndTheVersionComeFromTheGamesContentFolder) {
    ServeDefaultContent();
    Load();
    auto* poster = Shown("Poster")->GetComponent<LoadWebTex>();
    auto* version = Shown("Canvas/Version")->GetComponent<Text>();
    // The poster and the version are separate results, so the wait needs both; 500 frames are 10
    // s.
    ASSERT_TRUE(RunUntil([&] { return poster->tex && version->text.find("Current") != std::string::npos; }, 500));
    EXPECT_EQ(Shown("Poster")->layer(), 9);
    EXPECT_EQ(poster->PostMat->mainTexture(), poster->tex);
    // The renderer must hold this very material, or the loaded texture would not show on the
    // poster.
    EXPECT_EQ(Shown("Poster")->GetComponent<MeshRenderer>()->sharedMaterial(), poster->PostMat);
    EXPECT_TRUE(poster->isClickable());
    EXPECT_NE(poster->tempurl.find("store/apps/details?id="), std::string::npos);
    EXPECT_NE(version->text.find("1.000025"), std::string::npos) << version->text;
    EXPECT_FALSE(Active("Canvas/Update")) << "the site's version is the app's own";
}

/// The index of the front trim's red bulb, or -1 when none is red.
int RedBulb() {
    Transform* row = SceneObject::Find("Dressing/TrimFront")->transform();
    for (int i = 0; i < row->childCount(); ++i) {
        const auto& colors = row->GetChild(i)->sceneObject()->GetComponent<KwoMeshColor>()->mesh->colors();
        // The first vertex stands for the whole bulb; a mesh without colours is passed over
        // instead of being indexed.
        if (!colors.empty() && colors[0] == Color::red) return i;
    }
    return -1;
}

TEST_F(PlayDressingTest, TheShadowsAndTheTrimLightsShowAroundThePlay) {
    Load();
    // The trim's highlight steps one bulb towards the start of the row every 0.1 s, wrapping round.
    const int bulbs = Shown("Dressing/TrimFront")->transform()->childCount();
    int red = RedBulb();
    ASSERT_GE(red, 0);
    int steps = 0;
    // 60 frames of 0.02 s are 1.2 s, or about 12 steps of 0.1 s; the start may fall anywhere
    // within a step, so 10 to 12 are accepted.
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1, kStep);
        int now = RedBulb();
        if (now == red) continue;
        // Adding bulbs keeps the remainder from going negative: with 10 bulbs, a step from 4 gives
        // 3 and from 0 gives 9.
        EXPECT_EQ(now, (red + bulbs - 1) % bulbs);
        red = now;
        ++steps;
    }
    EXPECT_NEAR(steps, 11, 1) << "1.2 s of chase";

    // The blob shadow lies on what is under the head: the pile at the start, and it goes with the head.
    Transform* head = claw->transform();
    Transform* blob = Shown("Crane/BlobShadow")->transform();
    auto under = [&] {
        // Compares x and z alone, since the shadow lies below the head and its height is checked
        // apart.
        Vector3 off = blob->position() - head->position();
        return Vector2(off.x, off.z).magnitude();
    };
    EXPECT_LT(under(), 1e-3f);
    EXPECT_GT(blob->position().y, -3.0f) << "on the pile, above the bed";
    claw->setGameKey_P(true);
    Shown("Canvas/Drop")->GetComponent<Button>()->Click();
    ASSERT_TRUE(RunUntil([] { return Active("Canvas/Status/Grab"); }, 600));
    // The way to the basket is over when the claw opens, so the shadow is compared after both
    // waits.
    ASSERT_TRUE(RunUntil([] { return Active("Canvas/Status/Steer"); }, 1000));
    EXPECT_LT(under(), 1e-3f) << "it followed the head to the basket";
    // The shadow that lay above -3 at the start must sink below -3.9 within 100 frames, or 2 s, as
    // the prize drops away from under the head.
    EXPECT_TRUE(RunUntil([&] { return blob->position().y < -3.9f; }, 100)) << "the prize falls, the shadow with it";
    EXPECT_LT(under(), 1e-3f);
    EXPECT_TRUE(blob->GetComponent<MeshRenderer>()->enabled());

    // The shadow camera draws the shadow texture along the light, and the quality settings switch it.
    Vector3 sun = Shown("View/Light")->transform()->forward();
    Vector4 published = Shader::GetGlobalVector("lightdir");
    // Directions are compared by the length of their difference, which leaves room for rounding;
    // the fourth component is ignored.
    EXPECT_LT((Vector3(published.x, published.y, published.z) - sun).magnitude(), 1e-4f);
    SceneObject* shadowCamera = Shown("Dressing/ShadowCamera");
    EXPECT_LT((shadowCamera->transform()->forward() - sun).magnitude(), 1e-4f);
    auto* shadow = shadowCamera->GetComponent<CoolGaussianBlur>();
    ASSERT_TRUE(shadow->tt);
    EXPECT_EQ(Shader::GetGlobalTexture("shad"), shadow->tt);
    // The camera must draw into the same texture that is published as shad, or shaders reading it
    // would not see what the camera draws.
    EXPECT_EQ(shadowCamera->GetComponent<Camera>()->targetTexture(), shadow->tt);
    EXPECT_EQ(KwoQuality::Instance()->ShadowCam.get(), shadowCamera);
    auto* quality = Shown("Canvas/Settings/Quality")->GetComponent<Slider>();
    // Moving the slider takes effect at once, so no frame runs before the checks.
    quality->setValue(0.0f);
    EXPECT_FALSE(shadowCamera->activeSelf()) << "the low tier has no shadows";
    quality->setValue(2.0f);
    EXPECT_TRUE(shadowCamera->activeSelf());

    // The water's slopes reach the screen-sized image, and a splash sets them moving.
    Screenwater_UI* water = Screenwater_UI::Instance;
    ASSERT_TRUE(water);
    auto* surface = Shown("Canvas/Water")->GetComponent<Image>();
    EXPECT_EQ(surface->material, water->material);
    ASSERT_TRUE(water->norTex);
    EXPECT_EQ(surface->material->GetTexture("_NorTex"), water->norTex);
    // Taken before the splash as a base: with 10 applies so far the wait needs 13, so one stray
    // apply doesn't pass for moving water.
    int applies = water->norTex->applyCount();
    water->SplashOther(64, 30);
    EXPECT_TRUE(RunUntil([&] { return water->norTex->applyCount() > applies + 2; }, 2000));
}

}  // namespace
