// The content scene from start to the next scene: version list, bundles from the content host, the lobby placed,
// then the loading screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlatformTest.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scenes/ContentScenes.h"
#include "services/ContentFolder.h"
#include "services/ContentServer.h"
#include "services/LoadABs.h"

using namespace engine;

namespace {

// The scene that follows is the test's own, so reaching it shows as an "after-content" object that
// nothing else in these tests creates.
constexpr int kAfterContent = 72;

// LoadABs holds the common bundle in static state, so it is forgotten both before and after each
// test. Otherwise a test could find assets that an earlier one had loaded.
class ContentSceneTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The address can be read only after the base SetUp, which replaces the service with one
        // that serves this test's content folder and starts it on a fresh port.
        ContentServer::root = service->contentUrl();
        LoadABs::ForgetCommonBundleForTests();
        SceneManager::Register(kAfterContent, "AfterContent", [] { SceneObject::Create("after-content"); });
        scenes::ContentSceneSettings settings;
        settings.nextScene = kAfterContent;
        scenes::RegisterContentScenes(settings);
    }
    void TearDown() override {
        LoadABs::ForgetCommonBundleForTests();
        PlatformTest::TearDown();
    }
};

}  // namespace

TEST_F(ContentSceneTest, TheLobbyIsPlacedAndTheNextSceneFollows) {
    std::string error;
    // The files must be in place before LoadScene, because the scene begins to fetch them by
    // itself. The tests that skip this step run against a host without bundles.
    ASSERT_TRUE(ContentFolder::Write(contentDir, ContentFolder::DefaultPlan(1, 2), &error)) << error;
    LogCapture log;
    SceneManager::LoadScene(scenes::kContentSceneIndex);
    ASSERT_TRUE(RunUntil([] { return SceneObject::Find("Content/lobby(Clone)/Title") != nullptr; })) << log.Text();
    EXPECT_EQ(SceneObject::Find("Content/lobby(Clone)/Title")->GetComponent<Text>()->text, "Prize Parade");
    ASSERT_TRUE(RunUntil([] { return SceneObject::Find("after-content") != nullptr; })) << log.Text();
    EXPECT_TRUE(log.Contains("gc collect"));
    // Read after the next scene has arrived: the common assets outlive the scene that fetched
    // them.
    EXPECT_EQ(LoadABs::commonAssets().front()->text(), "Welcome to Prize Parade!");
}

TEST_F(ContentSceneTest, WithoutItsBundlesTheSceneStaysBehindItsProgressPanel) {
    LogCapture log;
    SceneManager::LoadScene(scenes::kContentSceneIndex);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("csv error: "); }));
    // The logged error marks the failed fetch. The extra frames give a scene change that should
    // not happen time to show itself.
    Frames(10);
    EXPECT_TRUE(SceneObject::Find("Canvas/Progress"));
    EXPECT_FALSE(SceneObject::Find("after-content"));
}

TEST_F(ContentSceneTest, LoadingScreenShowsTheGamesNameOverItsTurningPrizes) {
    Screen::SetResolution(90, 160);
    ScreenCapture::keepScreenImage = true;
    SceneManager::LoadScene(scenes::kContentSceneIndex);
    Frames(3);
    const RenderTexture& screen = Graphics::screen();
    // Takes fractions of the screen, so the same call fits the 90 by 160 size set above: (0.5,
    // 0.5) reads texel (45, 80).
    auto at = [&](float x, float y) { return screen.Texel(static_cast<int>(x * 90), static_cast<int>(y * 160)); };
    Color prize = at(0.5f, 0.5f);
    EXPECT_GT(prize.r, 0.4f) << "the gold box in the middle";
    EXPECT_GT(prize.g, 0.3f);
    int gold = 0;  // the name near the top
    // Row 0 is the bottom row, so 130 to 159 are the top 30. Each texel with strong red and little
    // blue adds one to the count, and more than 10 of the 2700 are enough to prove that text was
    // drawn.
    for (int y = 130; y < 160; ++y)
        for (int x = 0; x < 90; ++x) gold += screen.Texel(x, y).r > 0.6f && screen.Texel(x, y).b < 0.4f;
    EXPECT_GT(gold, 10);
}

TEST_F(ContentSceneTest, WithTheLobbyInTheBarStandsHalfWayUnderItsProgressText) {
    std::string error;
    ASSERT_TRUE(ContentFolder::Write(contentDir, ContentFolder::DefaultPlan(1, 2), &error)) << error;
    Screen::SetResolution(960, 540);
    ScreenCapture::keepScreenImage = true;
    SceneManager::LoadScene(scenes::kContentSceneIndex);
    Slider* slider = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        // The panel may not exist in the first frames, so the lookup is repeated and the slider
        // stays null until it succeeds.
        if (SceneObject* go = SceneObject::Find("Canvas/Progress/Slider")) slider = go->GetComponent<Slider>();
        // Stops at the first value above zero. With two bundles that is 1 / 2 = 0.5; waiting
        // longer could miss the half-way state.
        return slider && slider->value() > 0.0f;
    }));
    EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "one of its two bundles is in";
    EXPECT_EQ(SceneObject::Find("Canvas/Progress/Text")->GetComponent<Text>()->text, "資源加載:50");
    // Draws a frame that begins with the slider at its new value, before the texels are read.
    Frames(1);
    // The bar's filled part (light blue) and the rest of its track (dark grey), in the rows under the prizes.
    const RenderTexture& screen = Graphics::screen();
    // The start values lie outside the screen on purpose. If no light blue texel is found,
    // filledTo stays -1 and left stays at the width, so the first assertion below fails before the
    // division is reached.
    int left = screen.width(), filledTo = -1, trackTo = -1;
    for (int y = 0; y < screen.height() * 2 / 5; ++y)
        for (int x = 0; x < screen.width(); ++x) {
            Color c = screen.Texel(x, y);
            if (c.b > 0.9f && std::abs(c.r - 0.3f) < 0.08f && std::abs(c.g - 0.6f) < 0.08f) {
                left = std::min(left, x);
                filledTo = std::max(filledTo, x);
            } else if (std::abs(c.r - 0.2f) < 0.04f && std::abs(c.g - 0.2f) < 0.04f && std::abs(c.b - 0.25f) < 0.04f) {
                trackTo = std::max(trackTo, x);
            }
        }
    ASSERT_GT(filledTo, left) << "part of the bar is filled";
    ASSERT_GT(trackTo, filledTo) << "and part is still to fill";
    // The track runs on to the right of the fill, so trackTo - left is the whole bar. A fill from
    // 300 to 480 on a track ending at 660 gives 180 / 360 = 0.5.
    float share = static_cast<float>(filledTo - left) / static_cast<float>(trackTo - left);
    EXPECT_NEAR(share, 0.5f, 0.1f);
}
