// The content scene from start to the next scene: version list, bundles from the content host, the lobby placed,
// then the loading screen.
#include <gtest/gtest.h>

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

constexpr int kAfterContent = 72;

class ContentSceneTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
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
    ASSERT_TRUE(ContentFolder::Write(contentDir, ContentFolder::DefaultPlan(1, 2), &error)) << error;
    LogCapture log;
    SceneManager::LoadScene(scenes::kContentSceneIndex);
    ASSERT_TRUE(RunUntil([] { return SceneObject::Find("Content/lobby(Clone)/Title") != nullptr; })) << log.Text();
    EXPECT_EQ(SceneObject::Find("Content/lobby(Clone)/Title")->GetComponent<Text>()->text, "Prize Parade");
    ASSERT_TRUE(RunUntil([] { return SceneObject::Find("after-content") != nullptr; })) << log.Text();
    EXPECT_TRUE(log.Contains("gc collect"));
    EXPECT_EQ(LoadABs::commonAssets().front()->text(), "Welcome to Prize Parade!");
}

TEST_F(ContentSceneTest, WithoutItsBundlesTheSceneStaysBehindItsProgressPanel) {
    LogCapture log;
    SceneManager::LoadScene(scenes::kContentSceneIndex);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("csv error: "); }));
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
    auto at = [&](float x, float y) { return screen.Texel(static_cast<int>(x * 90), static_cast<int>(y * 160)); };
    Color prize = at(0.5f, 0.5f);
    EXPECT_GT(prize.r, 0.4f) << "the gold box in the middle";
    EXPECT_GT(prize.g, 0.3f);
    int gold = 0;  // the name near the top
    for (int y = 130; y < 160; ++y)
        for (int x = 0; x < 90; ++x) gold += screen.Texel(x, y).r > 0.6f && screen.Texel(x, y).b < 0.4f;
    EXPECT_GT(gold, 10);
}
