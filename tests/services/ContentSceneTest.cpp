// The content scene from start to the next scene: version list, bundles from the content host, the lobby placed,
// then the loading screen.
#include <gtest/gtest.h>

#include "PlatformTest.h"
#include "engine/core/SceneManager.h"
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
