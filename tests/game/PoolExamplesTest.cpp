/*
 * Runs the pool example components as a scene would and checks what they leave in PoolManager, on
 * the GUI labels and in the log. Place puts an example on an inactive object, points it at the
 * shared cube template and then wakes it, after which simulated time and the space key drive it.
 * The cube carries a renderer for the colouring example and a message component for the logging
 * one.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/GUI.h"
#include "game/ExampleCreatePool.h"
#include "game/ExampleDespawn.h"
#include "game/ExampleDestroyPool.h"
#include "game/ExampleGetPool.h"
#include "game/ExampleGetPooledObjects.h"
#include "game/ExampleMessageMessage.h"
#include "game/ExampleMessageSpawner.h"
#include "game/ExampleSpawn.h"
#include "game/ExampleSpawnStartEnd.h"
#include "game/PoolManager.h"
#include "tests/game/GameTest.h"

using namespace engine;

namespace {

class PoolExamplesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Input is static state, so keys left from an earlier test are cleared before an example
        // reads them.
        Input::Reset();
        cube = Template("Cube", [](SceneObject& root) {
            root.AddComponent<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>("Cube"));
            root.AddComponent<ExampleMessageMessage>();
        });
    }
    /// The example on a new object, its settings made before it wakes.
    template <class T>
    T* Place(int amount = 0) {
        SceneObject* go = SceneObject::Create(T::StaticType().name);
        go->SetActive(false);
        T* example = go->template AddComponent<T>();
        example->myRef = cube;
        // Only some examples have an amount. For the others this line compiles to nothing and the
        // argument is ignored.
        if constexpr (requires { example->amount; }) example->amount = amount;
        go->SetActive(true);
        return example;
    }
    // Holds the key for one frame and releases it for another, so an example sees one complete
    // press and a later call counts as a new one.
    static void PressSpace() {
        ScriptedInput::PressKey(KeyCode::Space);
        Frames(1);
        ScriptedInput::ReleaseKey(KeyCode::Space);
        Frames(1);
    }
    SceneObject* cube = nullptr;
};

TEST_F(PoolExamplesTest, PoolMadeUpFrontNeverGrowsAlthoughSpawnsAskForGrowth) {
    Place<ExampleCreatePool>(3);
    Runtime::RunFor(4.0f);
    EXPECT_TRUE(GUI::Shows("Pool count : 1"));
    EXPECT_TRUE(GUI::Shows("Objects in pool : 3"));
    // All three copies are out by now, so further spawns find none free; the total staying at 3
    // shows that they were refused.
    EXPECT_TRUE(GUI::Shows("Active objects in pool : 3"));
    EXPECT_EQ(GUI::labels().front().color, Color::black);
}

TEST_F(PoolExamplesTest, SpawnGrowsItsPoolOfTenOneCopyAtATime) {
    Place<ExampleSpawn>();
    Frames(1);
    EXPECT_EQ(PoolManager::GetObjectCountInPool(cube), 10);
    // The first ten spawns use up the copies made at the start; the eleventh and twelfth add one
    // each, 10 to 12.
    Runtime::RunFor(8.8f);  // 12 spawns
    EXPECT_EQ(PoolManager::GetObjectCountInPool(cube), 12);
    EXPECT_EQ(PoolManager::GetActiveObjectCountInPool(cube), 12);
}

TEST_F(PoolExamplesTest, DespawnFreesACopyForTheNextSpawn) {
    Place<ExampleDespawn>();
    Runtime::RunFor(2.0f);
    EXPECT_EQ(PoolManager::GetActiveObjectCountInPool(cube), 2);
    EXPECT_TRUE(GUI::Shows("Press [SpaceBar] to despawn an object"));
    PressSpace();
    EXPECT_EQ(PoolManager::GetActiveObjectCountInPool(cube), 1);
    Runtime::RunFor(0.8f);
    EXPECT_EQ(PoolManager::GetActiveObjectCountInPool(cube), 2);
    // The total is still 2, so the latest spawn took the freed copy instead of growing the pool.
    EXPECT_EQ(PoolManager::GetObjectCountInPool(cube), 2);
}

TEST_F(PoolExamplesTest, DestroyPoolShowsMinusOneAndStopsSpawning) {
    Place<ExampleDestroyPool>(4);
    Runtime::RunFor(1.0f);
    PressSpace();
    EXPECT_TRUE(GUI::Shows("Pool count : 0"));
    EXPECT_TRUE(GUI::Shows("Objects in pool : -1"));
    EXPECT_TRUE(GUI::Shows("Active objects in pool : -1"));
    // A spawn would make the pool anew, so a count still at 0 after two more seconds shows that
    // the example stopped asking.
    Runtime::RunFor(2.0f);
    EXPECT_EQ(PoolManager::GetPoolCount(), 0);
}

TEST_F(PoolExamplesTest, SpawnStartEndScalesTheCopyBeforeItWakes) {
    Place<ExampleSpawnStartEnd>();
    Frames(1);
    auto copies = PoolManager::GetPool(cube);
    ASSERT_EQ(copies.size(), 10u);
    Vector3 s = copies[0]->transform()->localScale();
    EXPECT_TRUE(copies[0]->activeSelf());
    for (float v : {s.x, s.y, s.z}) {
        EXPECT_GE(v, 0.5f);
        EXPECT_LE(v, 2.0f);
    }
    // An untouched scale of 1 also lies between 0.5 and 2, so the range check alone would pass for
    // a copy that was never scaled.
    EXPECT_NE(s, Vector3::one);
}

TEST_F(PoolExamplesTest, MessagesShowInTheLog) {
    LogCapture log;
    Place<ExampleMessageSpawner>();
    Frames(3);
    EXPECT_EQ(log.Count("Cube : Spawn"), 0);
    PressSpace();
    EXPECT_EQ(log.Count("Cube : Spawn"), 1);
    EXPECT_TRUE(GUI::Shows("Press [SpaceBar] to spanw a cube, and look at your console"));
    // The despawn message is logged within the call, so no frame is needed before counting it.
    PoolManager::Despawn(PoolManager::GetPool(cube)[0]);
    EXPECT_EQ(log.Count("Cube : Despawn"), 1);
}

TEST_F(PoolExamplesTest, PooledTemplatesAreLoggedByName) {
    LogCapture log;
    auto* example = Place<ExampleGetPooledObjects>(2);
    // Only myRef is set by Place; the example has to cope with its second template left empty.
    EXPECT_EQ(example->myRef2.get(), nullptr);
    Frames(1);
    EXPECT_TRUE(log.Contains(cube->name() + " - ")) << log.Text();
}

TEST_F(PoolExamplesTest, GetPoolColoursEveryCopyOnItsOwnMaterial) {
    Place<ExampleGetPool>(3);
    Frames(1);
    auto copies = PoolManager::GetPool(cube);
    ASSERT_EQ(copies.size(), 3u);
    // Asking for material() rather than sharedMaterial() reads the copy's own instance, so two
    // copies can differ in colour while the template's material stays as it was.
    Color first = copies[0]->GetComponent<Renderer>()->material().color();
    EXPECT_NE(first, copies[1]->GetComponent<Renderer>()->material().color());
    EXPECT_EQ(first.a, 1.0f);
    EXPECT_EQ(cube->GetComponent<Renderer>()->sharedMaterial()->color(), Color::clear) << "the template keeps its";
}

}  // namespace
