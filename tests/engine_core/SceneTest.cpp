/*
 * Checks scene loading, the copying of object trees and templates. The fixture registers two
 * scenes, each with a build index, a name and a function that creates its objects when the scene
 * is loaded. Marker is the probe: it counts its OnFirstFrame calls and carries handles that show
 * where a copy's references point.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class Marker : public Behaviour {
    ENGINE_COMPONENT(Marker, Behaviour)
public:
    int starts = 0;
    Handle<Transform> target;  ///< points into its own object's children in templates
    std::vector<Handle<SceneObject>> list;
    void OnFirstFrame() override { ++starts; }
};

class SceneTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        SceneManager::Register(0, "Menu", [] { SceneObject::Create("menu-object")->AddComponent<Marker>(); });
        SceneManager::Register(1, "Play", [] { SceneObject::Create("play-object"); });
    }
};

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::LoadSceneNow(0);
    SceneObject* keeper = SceneObject::Create("keeper");
    // Without this, keeper would go with the Menu scene when Play is activated.
    Object::KeepAcrossScenes(keeper);
    Handle<SceneObject> menuObject(SceneObject::Find("menu-object"));
    ASSERT_TRUE(menuObject);

    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode) { loaded.push_back(s.name()); });
    auto op = SceneManager::LoadSceneAsync("Play");
    // Set before a frame runs, so the load cannot activate the scene before the test has looked at
    // the waiting state.
    op->allowSceneActivation = false;
    Frames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(menuObject) << "the old scene stays until activation";
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(menuObject);
    EXPECT_NE(SceneObject::Find("play-object"), nullptr);
    EXPECT_NE(SceneObject::Find("keeper"), nullptr) << "persistent objects are kept";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Play");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Play"}));
}

TEST_F(SceneTest, LoadSceneTakesEffectAtTheEndOfTheFrameAndOnFirstFrameRunsNextFrame) {
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneObject::Find("menu-object"), nullptr);
    Frames(1);
    auto* m = SceneObject::Find("menu-object")->GetComponent<Marker>();
    // The scene was built at the end of that frame, too late for its OnFirstFrame, so the count is
    // still 0.
    EXPECT_EQ(m->starts, 0);
    Frames(1);
    EXPECT_EQ(m->starts, 1);

    LogCapture log;
    // Only indexes 0 and 1 are registered; the failed load is reported in the log.
    SceneManager::LoadScene(7);
    EXPECT_TRUE(log.Contains("build index 7"));
}

TEST_F(SceneTest, InstantiateCopiesTheTreeAndPointsInnerHandlesAtTheCopy) {
    SceneObject* original = SceneObject::Create("Prize");
    SceneObject* inner = SceneObject::Create("Inner", original->transform());
    inner->transform()->setLocalPosition({0, 1, 0});
    SceneObject* outside = SceneObject::Create("Outside");
    auto* m = original->AddComponent<Marker>();
    m->target = inner->transform();
    // One handle points inside the copied tree and one outside it, to tell references that move to
    // the copy from those that stay.
    m->list = {Handle<SceneObject>(inner), Handle<SceneObject>(outside)};
    original->setTag("bear");
    original->setLayer(8);

    SceneObject* copy = Object::Instantiate(original, Vector3{5, 0, 0}, Quaternion::identity);
    EXPECT_EQ(copy->name(), "Prize(Clone)");
    EXPECT_EQ(copy->tag(), "bear");
    EXPECT_EQ(copy->layer(), 8);
    auto* mc = copy->GetComponent<Marker>();
    ASSERT_NE(mc, nullptr);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    Transform* copiedInner = copy->transform()->GetChild(0);
    EXPECT_EQ(mc->target.get(), copiedInner);
    EXPECT_EQ(mc->list[0].get(), copiedInner->sceneObject());
    EXPECT_EQ(mc->list[1].get(), outside) << "handles to objects outside the copy stay";
    // The copy's root is at (5, 0, 0) and the inner object keeps its local offset (0, 1, 0), which
    // adds up to (5, 1, 0).
    EXPECT_EQ(copiedInner->position(), (Vector3{5, 1, 0}));
}

TEST_F(SceneTest, TemplatesAreBuiltOnceOutsideTheScenesAndCopiedActive) {
    // Counts runs of the build function: the two Get calls and the Instantiate by name share one
    // original, so it has to end at 1.
    int builds = 0;
    Templates::Register("Bear", [&](SceneObject& root) {
        ++builds;
        root.AddComponent<Marker>();
    });
    SceneObject* original = Templates::Get("Bear");
    ASSERT_NE(original, nullptr);
    EXPECT_FALSE(original->activeInHierarchy());
    EXPECT_EQ(Object::FindFirst<Marker>(true), nullptr) << "originals are never found";
    SceneObject* a = Templates::Instantiate("Bear");
    // The second way to a copy: instantiating the original directly. Like the copy made by name,
    // it has to come out active although the original is not.
    SceneObject* b = Object::Instantiate(Templates::Get("Bear"));
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_TRUE(b->GetComponent<Marker>()->created());
    // Two copies and not three objects, since the original stays out of searches.
    EXPECT_EQ(Object::FindAll<Marker>().size(), 2u);
}

}  // namespace
