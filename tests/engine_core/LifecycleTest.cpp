/*
 * Writes lifecycle hooks as text into one shared journal and compares their order with the
 * expected one. Recorder adds entries of the form "id.Hook" from its hooks, its timed method and
 * its three endless routines; the tests change objects, advance frames and then read the journal.
 * As the journal is global, the fixture empties it before each test, and tests clear it again
 * where setup entries would disturb a comparison. Smaller behaviours cover exceptions, required
 * components and what OnCreate can see of the hierarchy.
 */
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

class Recorder : public Behaviour {
    ENGINE_COMPONENT(Recorder, Behaviour)
public:
    // Tests with two recorders give them different ids, or their entries could not be told apart.
    std::string id = "A";
    void OnCreate() override { journal.push_back(id + ".OnCreate"); }
    void OnEnable() override {
        journal.push_back(id + ".OnEnable");
        if (callLaterOnEnable) CallLater("Timed", 0);
    }
    void OnFirstFrame() override { journal.push_back(id + ".OnFirstFrame"); }
    void OnFixedStep() override { journal.push_back(id + ".OnFixedStep"); }
    void OnFrame() override { journal.push_back(id + ".OnFrame"); }
    void OnLateFrame() override { journal.push_back(id + ".OnLateFrame"); }
    void OnGuiPass() override { journal.push_back(id + ".OnGuiPass"); }
    void OnDisable() override { journal.push_back(id + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
    void OnParentChanged() override { journal.push_back(id + ".OnParentChanged"); }
    void OnChildrenChanged() override { journal.push_back(id + ".OnChildrenChanged"); }
    void Timed() { journal.push_back(id + ".Timed"); }
    // The entry follows the wait, so starting the routine adds nothing to the journal until the
    // first end of frame.
    Routine EndOfFrameRoutine() {
        for (;;) {
            co_await EndOfFrame{};
            journal.push_back(id + ".EndOfFrame");
        }
    }
    Routine FixedRoutine() {
        for (;;) {
            co_await FixedStep{};
            journal.push_back(id + ".AfterFixed");
        }
    }
    Routine FrameRoutine() {
        for (;;) {
            co_await NextFrame{};
            journal.push_back(id + ".Routine");
        }
    }
    bool callLaterOnEnable = false;
    // CallLater is given the method's name as text, so Timed has to be listed here to be found.
    static void DeclareMethods(MethodTable<Recorder>& m) { m.Add("Timed", &Recorder::Timed); }
};

class LifecycleTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        journal.clear();
    }
};

// One row of the table: act runs against an empty journal, and the entries it leaves must equal
// expected exactly, in order.
struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> expected;
};

TEST_F(LifecycleTest, HookOrderOverTheLifeOfAnObject) {
    // Frame lengths below are chosen against this 0.02 s step: a frame of 0.02 holds one step, a
    // frame of 0.01 holds none and leaves 0.01 over, and another 0.01 completes the step.
    Time::setFixedDeltaTime(0.02f);
    // Set by the first row and used by later ones. Rows also inherit the enabled state, the
    // running routines and the left-over time, so they cannot be reordered or run alone.
    SceneObject* go = nullptr;
    Recorder* a = nullptr;
    std::vector<Step> steps = {
        {"adding to an active object runs OnCreate and OnEnable at once",
         [&] {
             go = SceneObject::Create("go");
             a = go->AddComponent<Recorder>();
         },
         {"A.OnCreate", "A.OnEnable"}},
        {"a frame with one fixed step: OnFirstFrame first, fixed step, routines after it, then update and the rest",
         [&] {
             a->StartRoutine(a->FixedRoutine());
             a->StartRoutine(a->FrameRoutine());
             a->StartRoutine(a->EndOfFrameRoutine());
             Runtime::Frame(0.02f);
         },
         {"A.OnFirstFrame", "A.OnFixedStep", "A.AfterFixed", "A.OnFrame", "A.Routine", "A.OnLateFrame", "A.OnGuiPass",
          "A.EndOfFrame"}},
        {"a frame too short for a fixed step has none",
         [&] { Runtime::Frame(0.01f); },
         {"A.OnFrame", "A.Routine", "A.OnLateFrame", "A.OnGuiPass", "A.EndOfFrame"}},
        {"the time left over adds up to a fixed step in the next frame",
         [&] { Runtime::Frame(0.01f); },
         {"A.OnFixedStep", "A.AfterFixed", "A.OnFrame", "A.Routine", "A.OnLateFrame", "A.OnGuiPass", "A.EndOfFrame"}},
        {"disabling runs OnDisable; routines go on but hooks stop",
         [&] {
             a->setEnabled(false);
             // Half a step passes here, so AfterFixed is missing although its routine still lives;
             // the 0.01 s of the next row completes the step and the entry returns.
             Runtime::Frame(0.01f);
         },
         {"A.OnDisable", "A.Routine", "A.EndOfFrame"}},
        {"enabling again runs OnEnable but not OnFirstFrame again",
         [&] {
             a->setEnabled(true);
             Runtime::Frame(0.01f);
         },
         {"A.OnEnable", "A.OnFixedStep", "A.AfterFixed", "A.OnFrame", "A.Routine", "A.OnLateFrame", "A.OnGuiPass",
          "A.EndOfFrame"}},
        {"deactivating the object runs OnDisable and stops its routines",
         [&] {
             // This ends the three routines for good, which is why no later row expects Routine,
             // AfterFixed or EndOfFrame.
             go->SetActive(false);
             Runtime::Frame(0.02f);
         },
         {"A.OnDisable"}},
        {"reactivating runs OnEnable only",
         [&] {
             go->SetActive(true);
             Runtime::Frame(0.02f);
         },
         {"A.OnEnable", "A.OnFixedStep", "A.OnFrame", "A.OnLateFrame", "A.OnGuiPass"}},
        {"Destroy takes effect at the end of the frame: OnDisable before OnDestroy",
         [&] {
             Object::Destroy(go);
             Runtime::Frame(0.02f);
         },
         {"A.OnFixedStep", "A.OnFrame", "A.OnLateFrame", "A.OnGuiPass", "A.OnDisable", "A.OnDestroy"}},
        {"nothing runs after destruction", [&] { Runtime::Frame(0.02f); }, {}},
    };
    for (auto& step : steps) {
        journal.clear();
        step.act();
        EXPECT_EQ(journal, step.expected) << step.what;
    }
}

// Activation and the enabled flag act separately: an inactive object holds back its component's
// hooks, activation gives a disabled component OnCreate alone, and OnEnable and OnFirstFrame
// follow once it is enabled.
TEST_F(LifecycleTest, ComponentOnInactiveObjectWaitsForActivation) {
    SceneObject* go = SceneObject::Create("go");
    go->SetActive(false);
    auto* a = go->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(journal.empty());
    a->setEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.OnCreate"})) << "OnCreate runs for a disabled component too";
    journal.clear();
    a->setEnabled(true);
    Frames(1);
    EXPECT_EQ(journal[0], "A.OnEnable");
    EXPECT_EQ(journal[1], "A.OnFirstFrame");
}

TEST_F(LifecycleTest, OnFirstFrameRunsBeforeAZeroDelayCallScheduledInOnEnable) {
    SceneObject* go = SceneObject::Create("go");
    go->SetActive(false);
    auto* a = go->AddComponent<Recorder>();
    // Set before activation, because OnEnable reads it while SetActive(true) runs.
    a->callLaterOnEnable = true;
    go->SetActive(true);
    // At 0.001 s the frame holds no fixed step, which would put an extra entry before OnFrame.
    Frames(1, 0.001f);
    std::vector<std::string> expected = {"A.OnCreate", "A.OnEnable", "A.OnFirstFrame", "A.OnFrame", "A.Timed"};
    // Cuts off what follows the fifth entry, such as OnLateFrame, which does not matter here; a
    // journal that is too short still fails the comparison.
    journal.resize(std::min(journal.size(), expected.size()));
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, ChildrenFollowTheirParentsActivation) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent->transform());
    auto* p = parent->AddComponent<Recorder>();
    p->id = "P";
    auto* c = child->AddComponent<Recorder>();
    c->id = "C";
    journal.clear();
    // The child's own flag is untouched, so activeSelf() stays true and reactivating the parent is
    // enough to bring the child back.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable"}));
    journal.clear();
    // Detaching tells the moved child first, then the parent it left.
    child->transform()->SetParent(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"C.OnParentChanged", "P.OnChildrenChanged"}));
}

TEST_F(LifecycleTest, DestroyImmediateRunsHooksAtOnceAndHandlesReadNull) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent->transform());
    auto* c = child->AddComponent<Recorder>();
    c->id = "C";
    Handle<Recorder> h(c);
    Handle<SceneObject> hp(parent);
    journal.clear();
    // Only the child has a Recorder, so the entries show that destroying the parent runs the hooks
    // of its descendants. No frame passes before the handles are read.
    Object::DestroyImmediate(parent);
    EXPECT_EQ(journal, (std::vector<std::string>{"C.OnDisable", "C.OnDestroy"}));
    EXPECT_FALSE(h);
    EXPECT_EQ(hp.get(), nullptr);
    EXPECT_EQ(SceneObject::Find("child"), nullptr);
}

TEST_F(LifecycleTest, HandleReadsNullAfterDestroyAtEndOfFrame) {
    SceneObject* go = SceneObject::Create("go");
    Handle<SceneObject> h(go);
    // A handle to a component has to turn null together with the component's object.
    Handle<Transform> ht(go->transform());
    Object::Destroy(go);
    EXPECT_TRUE(h) << "Destroy waits for the end of the frame";
    Frames(1);
    EXPECT_FALSE(h);
    EXPECT_FALSE(ht);
}

TEST_F(LifecycleTest, DestroyWithDelayUsesScaledTime) {
    SceneObject* go = SceneObject::Create("go");
    Handle<SceneObject> h(go);
    Object::Destroy(go, 1.0f);
    Time::setTimeScale(0.5f);
    // 1.5 s at half speed is 0.75 s, short of the 1 s delay; the next 0.6 s adds 0.3 s, which
    // makes 1.05 s and passes it.
    Runtime::RunFor(1.5f, 0.1f);
    EXPECT_TRUE(h) << "0.75 s of scaled time";
    Runtime::RunFor(0.6f, 0.1f);
    EXPECT_FALSE(h);
}

class Thrower : public Behaviour {
    ENGINE_COMPONENT(Thrower, Behaviour)
public:
    void OnFrame() override { throw std::runtime_error("Vorna Manager not initialized"); }
};

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    SceneObject::Create("bad")->AddComponent<Thrower>();
    // On a separate object, so its OnFrame entry shows that the exception did not end the frame
    // for others.
    SceneObject::Create("good")->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(log.Contains("Vorna Manager not initialized"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "A.OnFrame"), journal.end());
}

// Naming Recorder in RequiredComponents makes AddComponent<Needs>() add one too, without a call
// for it in the test.
struct Needs : public Behaviour {
    ENGINE_COMPONENT(Needs, Behaviour)
public:
    using RequiredComponents = std::tuple<Recorder>;
};

TEST_F(LifecycleTest, RequiredCompanionsAreAddedFirstAndTypesAreFoundByName) {
    SceneObject* go = SceneObject::Create("go");
    go->AddComponent<Needs>();
    ASSERT_NE(go->GetComponent<Recorder>(), nullptr);
    // The object's Transform, the required Recorder and Needs itself.
    EXPECT_EQ(go->GetComponents<Component>().size(), 3u);
    Component* byName = go->AddComponent("Recorder");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 2u);
    LogCapture log;
    // An unknown name gives null and a log entry that names it, not an exception.
    EXPECT_EQ(go->AddComponent("NoSuchThing"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchThing"));
}

}  // namespace

namespace {

class SeesChildren : public Behaviour {
    ENGINE_COMPONENT(SeesChildren, Behaviour)
public:
    bool childActiveInOnCreate = false;
    // The child count is tested first, so GetChild(0) is not called on an object without children
    // and the flag then stays false.
    void OnCreate() override {
        childActiveInOnCreate =
            transform()->childCount() > 0 && transform()->GetChild(0)->sceneObject()->activeInHierarchy();
    }
};

TEST_F(LifecycleTest, TheWholeHierarchyIsActiveBeforeAnyHookRuns) {
    SceneObject* root = SceneObject::Create("root");
    // Kept inactive so that OnCreate runs inside SetActive(true), the moment under test, and not
    // already in AddComponent.
    root->SetActive(false);
    SceneObject::Create("child", root->transform());
    auto* s = root->AddComponent<SeesChildren>();
    root->SetActive(true);
    EXPECT_TRUE(s->childActiveInOnCreate);
    SceneObject* copy = Object::Instantiate(root);
    EXPECT_TRUE(copy->GetComponent<SeesChildren>()->childActiveInOnCreate)
        << "a copy's children are active in its OnCreate";
}

}  // namespace
