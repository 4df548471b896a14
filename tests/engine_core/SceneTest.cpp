#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class Marker : public MonoBehaviour {
    ENGINE_COMPONENT(Marker, MonoBehaviour)
public:
    int starts = 0;
    Handle<Transform> target;  ///< points into its own object's children in templates
    std::vector<Handle<GameObject>> list;
    void Start() override { ++starts; }
};

class SceneTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        SceneManager::Register(0, "Menu", [] { GameObject::Create("menu-object")->AddComponent<Marker>(); });
        SceneManager::Register(1, "Play", [] { GameObject::Create("play-object"); });
    }
};

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::LoadSceneNow(0);
    GameObject* keeper = GameObject::Create("keeper");
    Object::DontDestroyOnLoad(keeper);
    Handle<GameObject> menuObject(GameObject::Find("menu-object"));
    ASSERT_TRUE(menuObject);

    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode) { loaded.push_back(s.name()); });
    auto op = SceneManager::LoadSceneAsync("Play");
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
    EXPECT_NE(GameObject::Find("play-object"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr) << "persistent objects are kept";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Play");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Play"}));
}

TEST_F(SceneTest, LoadSceneTakesEffectAtTheEndOfTheFrameAndStartRunsNextFrame) {
    SceneManager::LoadScene(0);
    EXPECT_EQ(GameObject::Find("menu-object"), nullptr);
    Frames(1);
    auto* m = GameObject::Find("menu-object")->GetComponent<Marker>();
    EXPECT_EQ(m->starts, 0);
    Frames(1);
    EXPECT_EQ(m->starts, 1);

    LogCapture log;
    SceneManager::LoadScene(7);
    EXPECT_TRUE(log.Contains("build index 7"));
}

TEST_F(SceneTest, InstantiateCopiesTheTreeAndPointsInnerHandlesAtTheCopy) {
    GameObject* original = GameObject::Create("Prize");
    GameObject* inner = GameObject::Create("Inner", original->transform());
    inner->transform()->setLocalPosition({0, 1, 0});
    GameObject* outside = GameObject::Create("Outside");
    auto* m = original->AddComponent<Marker>();
    m->target = inner->transform();
    m->list = {Handle<GameObject>(inner), Handle<GameObject>(outside)};
    original->setTag("bear");
    original->setLayer(8);

    GameObject* copy = Object::Instantiate(original, Vector3{5, 0, 0}, Quaternion::identity);
    EXPECT_EQ(copy->name(), "Prize(Clone)");
    EXPECT_EQ(copy->tag(), "bear");
    EXPECT_EQ(copy->layer(), 8);
    auto* mc = copy->GetComponent<Marker>();
    ASSERT_NE(mc, nullptr);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    Transform* copiedInner = copy->transform()->GetChild(0);
    EXPECT_EQ(mc->target.get(), copiedInner);
    EXPECT_EQ(mc->list[0].get(), copiedInner->gameObject());
    EXPECT_EQ(mc->list[1].get(), outside) << "handles to objects outside the copy stay";
    EXPECT_EQ(copiedInner->position(), (Vector3{5, 1, 0}));
}

TEST_F(SceneTest, TemplatesAreBuiltOnceOutsideTheScenesAndCopiedActive) {
    int builds = 0;
    Templates::Register("Bear", [&](GameObject& root) {
        ++builds;
        root.AddComponent<Marker>();
    });
    GameObject* original = Templates::Get("Bear");
    ASSERT_NE(original, nullptr);
    EXPECT_FALSE(original->activeInHierarchy());
    EXPECT_EQ(Object::FindObjectOfType<Marker>(true), nullptr) << "originals are never found";
    GameObject* a = Templates::Instantiate("Bear");
    GameObject* b = Object::Instantiate(Templates::Get("Bear"));
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_TRUE(b->GetComponent<Marker>()->awake());
    EXPECT_EQ(Object::FindObjectsOfType<Marker>().size(), 2u);
}

}  // namespace
