#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "game/DestBurn_C.h"
#include "game/DestoryThis.h"
#include "game/DonDestoy.h"
#include "game/GameVersion.h"
#include "game/QuitGame.h"
#include "game/ScreenSize.h"
#include "game/Singleton.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class LifecycleUtilitiesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Build index 0 is the first scene, 1 the home scene; each leaves a marker object.
        SceneManager::Register(0, "First", [] { GameObject::Create("FirstSceneMarker"); });
        SceneManager::Register(1, "Home", [] { GameObject::Create("HomeSceneMarker"); });
    }
    static GameObject* Container() { return GameObject::Find("Singleton"); }
    static int CountOnContainer() {
        GameObject* c = Container();
        return c ? static_cast<int>(c->GetComponents<GameVersion>().size()) : 0;
    }

    LogCapture log;
};

TEST_F(LifecycleUtilitiesTest, TheContainerHandsOutOneGameVersionMadeOnFirstRequest) {
    EXPECT_FALSE(Singleton::IsCreatedInstance("GameVersion"));
    EXPECT_EQ(Container(), nullptr);

    auto* first = Singleton::getInstance<GameVersion>("GameVersion");
    auto* second = Singleton::getInstance<GameVersion>("GameVersion");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(CountOnContainer(), 1);
    EXPECT_FLOAT_EQ(first->version(), 1.000025f);
    EXPECT_TRUE(Singleton::IsCreatedInstance("GameVersion"));
    EXPECT_FALSE(Singleton::IsCreatedInstance("QuitGame"));
    EXPECT_EQ(log.Count("Create Singleton."), 1);
    EXPECT_TRUE(log.Contains("Awake Singleton."));
    EXPECT_FALSE(log.Contains("Start Singleton."));
    Frames(1);
    EXPECT_EQ(log.Count("Start Singleton."), 1);
}

TEST_F(LifecycleUtilitiesTest, TheContainerAndItsComponentsSurviveSceneLoads) {
    auto* version = Singleton::getInstance<GameVersion>("GameVersion");
    version->setName("kept");
    Frames(1);
    SceneManager::LoadScene(1);
    Frames(2);
    ASSERT_NE(GameObject::Find("HomeSceneMarker"), nullptr);
    ASSERT_TRUE(IsAlive(version));
    EXPECT_EQ(Singleton::getInstance("GameVersion"), version);
    EXPECT_EQ(log.Count("Create Singleton."), 1);
}

TEST_F(LifecycleUtilitiesTest, ANameOfNoGameTypeWarnsThrowsAndAddsNothing) {
    for (const char* name : {"NoSuchType", "Transform", "Rigidbody", "Singleton"}) {
        SCOPED_TRACE(name);
        log.Clear();
        EXPECT_THROW(Singleton::getInstance(name), std::out_of_range);
        EXPECT_TRUE(log.Contains(std::string("Singleton Type ERROR! (") + name + ")"));
        EXPECT_FALSE(Singleton::IsCreatedInstance(name));
    }
    ASSERT_NE(Container(), nullptr);
    EXPECT_EQ(Container()->components().size(), 2u) << "the Transform and the container's own component";
}

TEST_F(LifecycleUtilitiesTest, RemovingAnInstanceLetsTheNextRequestMakeANewOne) {
    Singleton::RemoveInstance("GameVersion");  // before the container exists: nothing
    EXPECT_FALSE(log.Contains("Singleton REMOVE!"));
    auto* old = Singleton::getInstance("GameVersion");
    Singleton::RemoveInstance("QuitGame");  // never requested: nothing
    EXPECT_FALSE(log.Contains("Singleton REMOVE!"));

    Singleton::RemoveInstance("GameVersion");
    EXPECT_TRUE(log.Contains("Singleton REMOVE! (GameVersion)"));
    EXPECT_FALSE(Singleton::IsCreatedInstance("GameVersion"));
    EXPECT_TRUE(IsAlive(old)) << "destroyed at the end of the frame";
    auto* fresh = Singleton::getInstance("GameVersion");
    EXPECT_NE(fresh, old);
    Frames(1);
    EXPECT_FALSE(IsAlive(old));
    EXPECT_TRUE(IsAlive(fresh));
    EXPECT_EQ(CountOnContainer(), 1);
}

TEST_F(LifecycleUtilitiesTest, QuitDestroysTheContainerAndALaterRequestNeverGetsADeadComponent) {
    auto* old = Singleton::getInstance("GameVersion");
    Frames(1);
    Runtime::Shutdown();
    EXPECT_TRUE(log.Contains("Destroy Singleton"));
    EXPECT_TRUE(Singleton::IsDestroying());
    EXPECT_FALSE(Singleton::IsCreatedInstance("GameVersion"));
    EXPECT_FALSE(IsAlive(old));

    auto* again = Singleton::getInstance<GameVersion>("GameVersion");
    ASSERT_TRUE(IsAlive(again));
    EXPECT_FLOAT_EQ(again->version(), 1.000025f);
    EXPECT_TRUE(Singleton::IsDestroying()) << "never turns back";
}

TEST_F(LifecycleUtilitiesTest, ScreenSizeCapsTheWidthAt720KeepingTheAspect) {
    struct Case {
        int width, height, wantWidth, wantHeight;
    };
    for (auto c : {Case{1080, 1920, 720, 1280}, Case{720, 1280, 720, 1280}, Case{600, 900, 600, 900},
                   Case{1920, 1080, 720, 405}, Case{1440, 2960, 720, 1480}, Case{721, 1000, 720, 999}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetResolution(c.width, c.height, false);
        GameObject::Create("Screen")->AddComponent<ScreenSize>();
        EXPECT_EQ(Screen::width(), c.wantWidth);
        EXPECT_EQ(Screen::height(), c.wantHeight);
        EXPECT_EQ(Screen::fullScreen(), c.width > 720);
    }
}

TEST_F(LifecycleUtilitiesTest, DestBurnRemovesItsObjectAfterItsLifetimeOnlyWhenSwitchedOn) {
    auto* kept = GameObject::Create("Kept");
    kept->AddComponent<DestBurn_C>();
    auto* burnt = GameObject::Create("Burnt");
    burnt->SetActive(false);
    auto* burn = burnt->AddComponent<DestBurn_C>();
    burn->UseLifeTime = true;
    burn->lifetime = 2.0f;
    burnt->SetActive(true);

    Runtime::RunFor(1.9f, 0.1f);
    EXPECT_TRUE(IsAlive(burnt));
    Runtime::RunFor(0.3f, 0.1f);
    EXPECT_FALSE(IsAlive(burnt));
    Runtime::RunFor(30.0f, 0.5f);
    EXPECT_TRUE(IsAlive(kept));
}

TEST_F(LifecycleUtilitiesTest, ButtonOperationsQuitGoHomeAndReloadTheFirstScene) {
    auto* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<DonDestoy>();
    auto* quit = GameObject::Create("Buttons")->AddComponent<QuitGame>();

    quit->quick();
    EXPECT_TRUE(Application::quitRequested());

    quit->ToHome();
    EXPECT_EQ(GameObject::Find("HomeSceneMarker"), nullptr) << "the load runs in the background";
    EXPECT_TRUE(Runtime::RunUntil([] { return GameObject::Find("HomeSceneMarker") != nullptr; }, 60));
    EXPECT_EQ(GameObject::Find("Buttons"), nullptr);
    ASSERT_TRUE(IsAlive(keeper));

    keeper->GetComponent<DonDestoy>()->destoysel();
    Frames(1);
    EXPECT_NE(GameObject::Find("FirstSceneMarker"), nullptr);
    EXPECT_EQ(GameObject::Find("HomeSceneMarker"), nullptr);
    EXPECT_TRUE(IsAlive(keeper));
}

TEST_F(LifecycleUtilitiesTest, DestoryThisShowsItsImageAndRemovesItsObjectAtOnce) {
    auto* image = GameObject::Create("Image")->AddComponent<Image>();
    image->setEnabled(false);
    auto* go = GameObject::Create("Panel");
    go->SetActive(false);
    auto* d = go->AddComponent<DestoryThis>();
    d->IM = image;
    go->SetActive(true);
    EXPECT_TRUE(image->enabled());

    d->destorynow();
    EXPECT_FALSE(IsAlive(go)) << "before the end of the frame";
    Frames(1);
    EXPECT_TRUE(IsAlive(image));
}

}  // namespace
