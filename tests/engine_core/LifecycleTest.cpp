#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

class Recorder : public MonoBehaviour {
    ENGINE_COMPONENT(Recorder, MonoBehaviour)
public:
    std::string id = "A";
    void Awake() override { journal.push_back(id + ".Awake"); }
    void OnEnable() override {
        journal.push_back(id + ".OnEnable");
        if (invokeOnEnable) Invoke("Timed", 0);
    }
    void Start() override { journal.push_back(id + ".Start"); }
    void FixedUpdate() override { journal.push_back(id + ".FixedUpdate"); }
    void Update() override { journal.push_back(id + ".Update"); }
    void LateUpdate() override { journal.push_back(id + ".LateUpdate"); }
    void OnGUI() override { journal.push_back(id + ".OnGUI"); }
    void OnDisable() override { journal.push_back(id + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
    void OnTransformParentChanged() override { journal.push_back(id + ".OnTransformParentChanged"); }
    void OnTransformChildrenChanged() override { journal.push_back(id + ".OnTransformChildrenChanged"); }
    void Timed() { journal.push_back(id + ".Timed"); }
    Coroutine EndOfFrameRoutine() {
        for (;;) {
            co_await EndOfFrame{};
            journal.push_back(id + ".EndOfFrame");
        }
    }
    Coroutine FixedRoutine() {
        for (;;) {
            co_await FixedStep{};
            journal.push_back(id + ".AfterFixed");
        }
    }
    Coroutine FrameRoutine() {
        for (;;) {
            co_await NextFrame{};
            journal.push_back(id + ".Routine");
        }
    }
    bool invokeOnEnable = false;
    static void DeclareMethods(MethodTable<Recorder>& m) { m.Add("Timed", &Recorder::Timed); }
};

class LifecycleTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        journal.clear();
    }
};

struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> expected;
};

TEST_F(LifecycleTest, HookOrderOverTheLifeOfAnObject) {
    Time::setFixedDeltaTime(0.02f);
    GameObject* go = nullptr;
    Recorder* a = nullptr;
    std::vector<Step> steps = {
        {"adding to an active object runs Awake and OnEnable at once",
         [&] {
             go = GameObject::Create("go");
             a = go->AddComponent<Recorder>();
         },
         {"A.Awake", "A.OnEnable"}},
        {"a frame with one fixed step: Start first, fixed step, routines after it, then update and the rest",
         [&] {
             a->StartCoroutine(a->FixedRoutine());
             a->StartCoroutine(a->FrameRoutine());
             a->StartCoroutine(a->EndOfFrameRoutine());
             Runtime::Frame(0.02f);
         },
         {"A.Start", "A.FixedUpdate", "A.AfterFixed", "A.Update", "A.Routine", "A.LateUpdate", "A.OnGUI",
          "A.EndOfFrame"}},
        {"a frame too short for a fixed step has none",
         [&] { Runtime::Frame(0.01f); },
         {"A.Update", "A.Routine", "A.LateUpdate", "A.OnGUI", "A.EndOfFrame"}},
        {"the time left over adds up to a fixed step in the next frame",
         [&] { Runtime::Frame(0.01f); },
         {"A.FixedUpdate", "A.AfterFixed", "A.Update", "A.Routine", "A.LateUpdate", "A.OnGUI", "A.EndOfFrame"}},
        {"disabling runs OnDisable; routines go on but hooks stop",
         [&] {
             a->setEnabled(false);
             Runtime::Frame(0.01f);
         },
         {"A.OnDisable", "A.Routine", "A.EndOfFrame"}},
        {"enabling again runs OnEnable but not Start again",
         [&] {
             a->setEnabled(true);
             Runtime::Frame(0.01f);
         },
         {"A.OnEnable", "A.FixedUpdate", "A.AfterFixed", "A.Update", "A.Routine", "A.LateUpdate", "A.OnGUI",
          "A.EndOfFrame"}},
        {"deactivating the object runs OnDisable and stops its routines",
         [&] {
             go->SetActive(false);
             Runtime::Frame(0.02f);
         },
         {"A.OnDisable"}},
        {"reactivating runs OnEnable only",
         [&] {
             go->SetActive(true);
             Runtime::Frame(0.02f);
         },
         {"A.OnEnable", "A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnGUI"}},
        {"Destroy takes effect at the end of the frame: OnDisable before OnDestroy",
         [&] {
             Object::Destroy(go);
             Runtime::Frame(0.02f);
         },
         {"A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnGUI", "A.OnDisable", "A.OnDestroy"}},
        {"nothing runs after destruction", [&] { Runtime::Frame(0.02f); }, {}},
    };
    for (auto& step : steps) {
        journal.clear();
        step.act();
        EXPECT_EQ(journal, step.expected) << step.what;
    }
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivation) {
    GameObject* go = GameObject::Create("go");
    go->SetActive(false);
    auto* a = go->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(journal.empty());
    a->setEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake"})) << "Awake runs for a disabled component too";
    journal.clear();
    a->setEnabled(true);
    Frames(1);
    EXPECT_EQ(journal[0], "A.OnEnable");
    EXPECT_EQ(journal[1], "A.Start");
}

TEST_F(LifecycleTest, StartRunsBeforeAZeroDelayInvokeScheduledInOnEnable) {
    GameObject* go = GameObject::Create("go");
    go->SetActive(false);
    auto* a = go->AddComponent<Recorder>();
    a->invokeOnEnable = true;
    go->SetActive(true);
    Frames(1, 0.001f);
    std::vector<std::string> expected = {"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Timed"};
    journal.resize(std::min(journal.size(), expected.size()));
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, ChildrenFollowTheirParentsActivation) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    auto* p = parent->AddComponent<Recorder>();
    p->id = "P";
    auto* c = child->AddComponent<Recorder>();
    c->id = "C";
    journal.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable"}));
    journal.clear();
    child->transform()->SetParent(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"C.OnTransformParentChanged", "P.OnTransformChildrenChanged"}));
}

TEST_F(LifecycleTest, DestroyImmediateRunsHooksAtOnceAndHandlesReadNull) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    auto* c = child->AddComponent<Recorder>();
    c->id = "C";
    Handle<Recorder> h(c);
    Handle<GameObject> hp(parent);
    journal.clear();
    Object::DestroyImmediate(parent);
    EXPECT_EQ(journal, (std::vector<std::string>{"C.OnDisable", "C.OnDestroy"}));
    EXPECT_FALSE(h);
    EXPECT_EQ(hp.get(), nullptr);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(LifecycleTest, HandleReadsNullAfterDestroyAtEndOfFrame) {
    GameObject* go = GameObject::Create("go");
    Handle<GameObject> h(go);
    Handle<Transform> ht(go->transform());
    Object::Destroy(go);
    EXPECT_TRUE(h) << "Destroy waits for the end of the frame";
    Frames(1);
    EXPECT_FALSE(h);
    EXPECT_FALSE(ht);
}

TEST_F(LifecycleTest, DestroyWithDelayUsesScaledTime) {
    GameObject* go = GameObject::Create("go");
    Handle<GameObject> h(go);
    Object::Destroy(go, 1.0f);
    Time::setTimeScale(0.5f);
    Runtime::RunFor(1.5f, 0.1f);
    EXPECT_TRUE(h) << "0.75 s of scaled time";
    Runtime::RunFor(0.6f, 0.1f);
    EXPECT_FALSE(h);
}

class Thrower : public MonoBehaviour {
    ENGINE_COMPONENT(Thrower, MonoBehaviour)
public:
    void Update() override { throw std::runtime_error("Vorna Manager not initialized"); }
};

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    GameObject::Create("bad")->AddComponent<Thrower>();
    GameObject::Create("good")->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(log.Contains("Vorna Manager not initialized"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "A.Update"), journal.end());
}

struct Needs : public MonoBehaviour {
    ENGINE_COMPONENT(Needs, MonoBehaviour)
public:
    using RequiredComponents = std::tuple<Recorder>;
};

TEST_F(LifecycleTest, RequiredCompanionsAreAddedFirstAndTypesAreFoundByName) {
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Needs>();
    ASSERT_NE(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->GetComponents<Component>().size(), 3u);
    Component* byName = go->AddComponent("Recorder");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 2u);
    LogCapture log;
    EXPECT_EQ(go->AddComponent("NoSuchThing"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchThing"));
}

}  // namespace

namespace {

class SeesChildren : public MonoBehaviour {
    ENGINE_COMPONENT(SeesChildren, MonoBehaviour)
public:
    bool childActiveInAwake = false;
    void Awake() override {
        childActiveInAwake = transform()->childCount() > 0 && transform()->GetChild(0)->gameObject()->activeInHierarchy();
    }
};

TEST_F(LifecycleTest, TheWholeHierarchyIsActiveBeforeAnyHookRuns) {
    GameObject* root = GameObject::Create("root");
    root->SetActive(false);
    GameObject::Create("child", root->transform());
    auto* s = root->AddComponent<SeesChildren>();
    root->SetActive(true);
    EXPECT_TRUE(s->childActiveInAwake);
    GameObject* copy = Object::Instantiate(root);
    EXPECT_TRUE(copy->GetComponent<SeesChildren>()->childActiveInAwake) << "a copy's children are active in its Awake";
}

}  // namespace
