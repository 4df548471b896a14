/*
 * Checks how objects, components and assets are created, kept and destroyed across frames, scene
 * loads and quitting, along with a cap on screen width. Handles are tested before and after a
 * frame to tell destruction at once from destruction at the end of the frame. Components that need
 * their fields at start-up are added to an inactive object, filled in and then activated. The
 * first fixture registers two scenes with marker objects and reads the log as a trace of the
 * singleton container's life; the second builds a breakable object and strikes it, by direct calls
 * or by a fall.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/LoadedAssets.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "game/DestBurn_C.h"
#include "game/DestoryThis.h"
#include "game/DonDestoy.h"
#include "game/Fracture.h"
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
        SceneManager::Register(0, "First", [] { SceneObject::Create("FirstSceneMarker"); });
        SceneManager::Register(1, "Home", [] { SceneObject::Create("HomeSceneMarker"); });
    }
    // Null until the first request has built the container.
    static SceneObject* Container() { return SceneObject::Find("Singleton"); }
    // Counts the components themselves, so a duplicate would show up even if the lookup kept
    // returning the first one.
    static int CountOnContainer() {
        SceneObject* c = Container();
        return c ? static_cast<int>(c->GetComponents<GameVersion>().size()) : 0;
    }

    // Capturing starts when the fixture is constructed, so messages from set-up onward are
    // included.
    LogCapture log;
};

TEST_F(LifecycleUtilitiesTest, TheContainerHandsOutOneGameVersionMadeOnFirstRequest) {
    EXPECT_FALSE(Singleton::IsCreatedInstance("GameVersion"));
    // Asking whether an instance exists must not build the container.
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
    // Awake runs inside the request itself, while Start waits for the next frame.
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
    ASSERT_NE(SceneObject::Find("HomeSceneMarker"), nullptr);
    ASSERT_TRUE(IsAlive(version));
    // Getting the same pointer shows that the record of created instances survived the load
    // together with the component.
    EXPECT_EQ(Singleton::getInstance("GameVersion"), version);
    EXPECT_EQ(log.Count("Create Singleton."), 1);
}

TEST_F(LifecycleUtilitiesTest, ANameOfNoGameTypeWarnsThrowsAndAddsNothing) {
    // One name is unknown, two are engine components and the last is the container's own class:
    // being a real type is not enough to be handed out.
    for (const char* name : {"NoSuchType", "Transform", "Rigidbody", "Singleton"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the warning found below belongs to this request.
        log.Clear();
        EXPECT_THROW(Singleton::getInstance(name), std::out_of_range);
        EXPECT_TRUE(log.Contains(std::string("Singleton Type ERROR! (") + name + ")"));
        // A failed request must leave no entry, or the name would be reported as created.
        EXPECT_FALSE(Singleton::IsCreatedInstance(name));
    }
    // The container is built even though the requests throw.
    ASSERT_NE(Container(), nullptr);
    EXPECT_EQ(Container()->components().size(), 2u) << "the Transform and the container's own component";
}

TEST_F(LifecycleUtilitiesTest, RemovingAnInstanceLetsTheNextRequestMakeANewOne) {
    Singleton::RemoveInstance("GameVersion");  // before the container exists: nothing
    EXPECT_FALSE(log.Contains("Singleton REMOVE!"));
    // Held as a handle because the test asks about this component after it has been destroyed.
    Handle<Component> old = Singleton::getInstance("GameVersion");
    Singleton::RemoveInstance("QuitGame");  // never requested: nothing
    EXPECT_FALSE(log.Contains("Singleton REMOVE!"));

    Singleton::RemoveInstance("GameVersion");
    EXPECT_TRUE(log.Contains("Singleton REMOVE! (GameVersion)"));
    EXPECT_FALSE(Singleton::IsCreatedInstance("GameVersion"));
    // The entry goes at once but the component lasts until the frame ends. A request made in
    // between therefore puts a new component beside the dying one, and only after the frame is the
    // count back to one.
    EXPECT_TRUE(IsAlive(old)) << "destroyed at the end of the frame";
    auto* fresh = Singleton::getInstance("GameVersion");
    EXPECT_NE(fresh, old);
    Frames(1);
    EXPECT_FALSE(IsAlive(old));
    EXPECT_TRUE(IsAlive(fresh));
    EXPECT_EQ(CountOnContainer(), 1);
}

TEST_F(LifecycleUtilitiesTest, QuitDestroysTheContainerAndALaterRequestNeverGetsADeadComponent) {
    Handle<Component> old = Singleton::getInstance("GameVersion");
    Frames(1);
    // Shutdown takes the container down although it survives scene loads, and its record of
    // instances goes with it.
    Runtime::Shutdown();
    EXPECT_TRUE(log.Contains("Destroy Singleton"));
    EXPECT_TRUE(Singleton::IsDestroying());
    EXPECT_FALSE(Singleton::IsCreatedInstance("GameVersion"));
    EXPECT_FALSE(IsAlive(old));

    // A request after shutdown builds a new container and component instead of returning the old
    // pointer. IsDestroying stays true all the same, so it does not tell whether an instance is
    // available.
    auto* again = Singleton::getInstance<GameVersion>("GameVersion");
    ASSERT_TRUE(IsAlive(again));
    EXPECT_FLOAT_EQ(again->version(), 1.000025f);
    EXPECT_TRUE(Singleton::IsDestroying()) << "never turns back";
}

TEST_F(LifecycleUtilitiesTest, ScreenSizeCapsTheWidthAt720KeepingTheAspect) {
    struct Case {
        int width, height, wantWidth, wantHeight;
    };
    // The height follows the width's ratio and is rounded: 1440x2960 gives 2960 x 720 / 1440 =
    // 1480, and 721x1000 gives 998.6, shown as 999. Widths of 720 or less are left as they are, so
    // nothing is enlarged.
    for (auto c : {Case{1080, 1920, 720, 1280}, Case{720, 1280, 720, 1280}, Case{600, 900, 600, 900},
                   Case{1920, 1080, 720, 405}, Case{1440, 2960, 720, 1480}, Case{721, 1000, 720, 999}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetResolution(c.width, c.height, false);
        SceneObject::Create("Screen")->AddComponent<ScreenSize>();
        // No frame has run, so the component changes the resolution while it is being added.
        EXPECT_EQ(Screen::width(), c.wantWidth);
        EXPECT_EQ(Screen::height(), c.wantHeight);
        // Full screen was set to false above and turns true only where the size is actually
        // reduced.
        EXPECT_EQ(Screen::fullScreen(), c.width > 720);
    }
}

TEST_F(LifecycleUtilitiesTest, DestBurnRemovesItsObjectAfterItsLifetimeOnlyWhenSwitchedOn) {
    auto* kept = SceneObject::Create("Kept");
    kept->AddComponent<DestBurn_C>();
    Handle<SceneObject> burnt = SceneObject::Create("Burnt");
    burnt->SetActive(false);
    auto* burn = burnt->AddComponent<DestBurn_C>();
    burn->UseLifeTime = true;
    burn->lifetime = 2.0f;
    burnt->SetActive(true);

    // 1.9 s stays under the 2 s lifetime; the following 0.3 s makes 2.2 s and passes it.
    Runtime::RunFor(1.9f, 0.1f);
    EXPECT_TRUE(IsAlive(burnt));
    Runtime::RunFor(0.3f, 0.1f);
    EXPECT_FALSE(IsAlive(burnt));
    // The object whose UseLifeTime was left unset must outlast a much longer run.
    Runtime::RunFor(30.0f, 0.5f);
    EXPECT_TRUE(IsAlive(kept));
}

TEST_F(LifecycleUtilitiesTest, ButtonOperationsQuitGoHomeAndReloadTheFirstScene) {
    auto* keeper = SceneObject::Create("Keeper");
    keeper->AddComponent<DonDestoy>();
    auto* quit = SceneObject::Create("Buttons")->AddComponent<QuitGame>();

    quit->quick();
    // The request is only recorded here, so the test can go on in the same runtime.
    EXPECT_TRUE(Application::quitRequested());

    quit->ToHome();
    EXPECT_EQ(SceneObject::Find("HomeSceneMarker"), nullptr) << "the load runs in the background";
    EXPECT_TRUE(Runtime::RunUntil([] { return SceneObject::Find("HomeSceneMarker") != nullptr; }, 60));
    // This object went with the old scene, so quit must not be used from here on.
    EXPECT_EQ(SceneObject::Find("Buttons"), nullptr);
    ASSERT_TRUE(IsAlive(keeper));

    // Loads the first scene in place of the home scene; the object that asks for it is kept
    // through this load as well.
    keeper->GetComponent<DonDestoy>()->destoysel();
    Frames(1);
    EXPECT_NE(SceneObject::Find("FirstSceneMarker"), nullptr);
    EXPECT_EQ(SceneObject::Find("HomeSceneMarker"), nullptr);
    EXPECT_TRUE(IsAlive(keeper));
}

TEST_F(LifecycleUtilitiesTest, DestoryThisShowsItsImageAndRemovesItsObjectAtOnce) {
    auto* image = SceneObject::Create("Image")->AddComponent<Image>();
    image->setEnabled(false);
    Handle<SceneObject> go = SceneObject::Create("Panel");
    go->SetActive(false);
    auto* d = go->AddComponent<DestoryThis>();
    d->IM = image;
    go->SetActive(true);
    EXPECT_TRUE(image->enabled());

    // Destroys the object within the call, so d is dangling afterwards. The image sits on an
    // object of its own and is not affected.
    d->destorynow();
    EXPECT_FALSE(IsAlive(go)) << "before the end of the frame";
    Frames(1);
    EXPECT_TRUE(IsAlive(image));
}

TEST_F(LifecycleUtilitiesTest, DestoryThisUnloadsTheAssetsNothingRefersToAnyMore) {
    auto poster = std::make_shared<Texture2D>(8, 8);
    auto shown = std::make_shared<Texture2D>(8, 8);
    LoadedAssets::Keep(poster);
    LoadedAssets::Keep(shown);
    // A weak pointer watches the texture without keeping it in use. After the reset only the
    // loaded-asset list still holds poster, while shown is also held by this test.
    std::weak_ptr<Texture2D> left = poster;
    poster.reset();
    Frames(2);
    ASSERT_FALSE(left.expired()) << "kept loaded while nothing asks for an unload";

    // Adding the component is enough to start the unload; destorynow() is not called.
    SceneObject::Create("Panel")->AddComponent<DestoryThis>();
    Frames(1);
    EXPECT_TRUE(left.expired());
    EXPECT_EQ(LoadedAssets::count(), 1) << "what is referred to stays";
}

}  // namespace

namespace {

class FractureTest : public GameTest {
protected:
    /// A box with a red look whose fragment template has two pieces; the second already has a body of its own.
    Fracture* MakeBreakable() {
        SceneObject* parts = Template("Parts", [](SceneObject& root) {
            for (const char* name : {"PieceA", "PieceB"}) {
                auto* piece = SceneObject::Create(name, root.transform());
                piece->AddComponent<MeshRenderer>();
            }
            // The second child is PieceB, since the children were created in that order.
            root.transform()->GetChild(1)->sceneObject()->AddComponent<Rigidbody>();
        });
        auto* go = SceneObject::Create("Vase");
        go->SetActive(false);
        go->transform()->setPosition({1, 2, 3});
        go->transform()->setLocalScale({2, 2, 2});
        go->AddComponent<MeshRenderer>()->material().setColor(Color::red);
        body = go->AddComponent<Rigidbody>();
        // Without gravity the body keeps exactly the velocity that Hit gives it.
        body->setUseGravity(false);
        auto* f = go->AddComponent<Fracture>();
        f->parts = parts->transform();
        go->SetActive(true);
        return f;
    }
    // Calls the contact handler directly with an empty collision, so the decision to break rests
    // on the body's velocity alone.
    void Hit(Fracture* f, Vector3 v) {
        body->setVelocity(v);
        f->OnCollisionEnter(Collision{});
    }
    Rigidbody* body = nullptr;
};

TEST_F(FractureTest, ContactsSlowerThanOneUnitPerSecondLeaveItWhole) {
    auto* f = MakeBreakable();
    EXPECT_EQ(f->RB.get(), body);
    // 0.9 stays below the limit. The next test breaks the vase at exactly 1.0, so the limit itself
    // counts as hard.
    Hit(f, {0, -0.9f, 0});
    Frames(1);
    EXPECT_TRUE(IsAlive(f));
    EXPECT_FALSE(f->breakable);
    EXPECT_NEAR(f->velocity.y, -0.9f, 1e-6f) << "the velocity is kept at every contact";
}

TEST_F(FractureTest, AHardContactBreaksItOnceIntoFragmentsThatFlyAndFade) {
    auto* f = MakeBreakable();
    Handle<SceneObject> vase = f->sceneObject();
    Hit(f, {0, -1.0f, 0});
    Handle<Transform> set = f->breakable.get();
    ASSERT_NE(set, nullptr);
    // The broken vase lives until the end of the frame and can still receive contacts, which must
    // not create another set.
    Hit(f, {0, -3.0f, 0});  // a second contact in the same frame
    EXPECT_EQ(f->breakable.get(), set);
    // The vase and its two pieces make three; a second set would make five.
    EXPECT_EQ(Object::FindAll<MeshRenderer>().size(), 3u) << "one fragment set beside the vase";

    EXPECT_EQ(set->position(), Vector3(1, 2, 3));
    EXPECT_EQ(set->localScale(), Vector3(2, 2, 2));
    Handle<SceneObject> a = set->GetChild(0)->sceneObject();
    Handle<SceneObject> b = set->GetChild(1)->sceneObject();
    EXPECT_EQ(a->GetComponent<MeshRenderer>()->material().color(), Color::red);
    // The piece without a body is given one that carries the breaking contact's velocity of -1,
    // not the -3 of the second contact.
    EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().y, -1.0f, 1e-5f);
    EXPECT_NEAR(b->GetComponent<Rigidbody>()->velocity().y, 0.0f, 1e-5f) << "a piece with its own body keeps it";
    ASSERT_NE(a->GetComponent<MeshCollider>(), nullptr);
    EXPECT_TRUE(a->GetComponent<MeshCollider>()->convex());

    Frames(1);
    EXPECT_FALSE(IsAlive(vase));
    Runtime::RunFor(4.9f, 0.1f);
    EXPECT_TRUE(IsAlive(a) && IsAlive(b)) << "fragments last at least 5 s";
    // Together with the 4.9 s and the frame before, this comes to just over 30 s.
    Runtime::RunFor(25.3f, 0.1f);
    EXPECT_FALSE(IsAlive(set)) << "the set is gone after 30 s";
}

TEST_F(FractureTest, DroppedOnTheFloorItBreaksUnlessItLandsGently) {
    // The vase is 2 high; the floor's top is at 0.5.
    for (auto [height, breaks] : {std::pair{2.0f, true}, std::pair{1.52f, false}}) {
        SCOPED_TRACE(height);
        // Clears the previous round's objects, which would otherwise be counted below.
        // MakeBreakable then points body at the new vase.
        Runtime::Reset();
        auto* floor = SceneObject::Create("Floor");
        floor->AddComponent<BoxCollider>()->setSize({20, 1, 20});
        Handle<Fracture> f = MakeBreakable();
        // The centre stands 1 above the bottom. From 2.0 the vase falls 0.5 and lands faster than
        // 1 unit/s; from 1.52 it falls only 0.02 and stays slower.
        f->transform()->setPosition({1, height, 3});
        f->sceneObject()->AddComponent<BoxCollider>();
        body->setUseGravity(true);
        Runtime::RunFor(1.0f);
        EXPECT_EQ(IsAlive(f), !breaks);
        // A broken vase leaves its two pieces, a whole one only itself.
        EXPECT_EQ(Object::FindAll<MeshRenderer>().size(), breaks ? 2u : 1u);
    }
}

}  // namespace
