/*
 * Loads each pool example scene in turn, plays it for five seconds and checks that its expected
 * line of text is on the GUI. No key is pressed, so the expected texts are what a scene shows when
 * left alone.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/GUI.h"
#include "game/PoolManager.h"
#include "scenes/PoolExampleScenes.h"
#include "tests/support/RuntimeTest.h"

using namespace engine;

namespace {

class PoolExampleScenesTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Input::Reset();
        scenes::RegisterPoolExampleScenes();
    }
};

TEST_F(PoolExampleScenesTest, EveryExampleSceneRunsAndShowsItsCounters) {
    struct Case {
        const char* scene;
        const char* shown;
    };
    const Case cases[] = {
        {"PoolCreatePool", "Objects in pool : 5"},
        {"PoolDespawn", "Press [SpaceBar] to despawn an object"},
        {"PoolDestroyPool", "Press [SpaceBar] to destroy the pool "},
        {"PoolGarbageCollector", "Press [SpaceBar] to launch the garbage collector (Wait a few seconds)"},
        {"PoolGetActiveObjectCountInPool", "Active objects in pool : 5"},
        {"PoolGetObjectCountInPool", "Objects in pool : 5"},
        {"PoolGetPool", "Objects in pool : 5"},
        {"PoolGetPoolCount", "Pool count : 2"},
        {"PoolGetPooledObjects", "Pool count : 2"},
        {"PoolMessage", "Objects in pool : -1"},
        {"PoolSpawn", "Objects in pool : 10"},
        {"PoolSpawnStartEnd", "Objects in pool : 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        int index = SceneManager::BuildIndexOf(c.scene);
        // Stops the whole test when a name has no index in the example range, before a wrong scene
        // could be loaded.
        ASSERT_GE(index, scenes::kFirstPoolExampleScene);
        SceneManager::LoadSceneNow(index);
        Runtime::RunFor(5.0f);
        // A missing text does not end the loop: the remaining scenes still run, and the trace
        // above names the one that failed.
        EXPECT_TRUE(GUI::Shows(c.shown));
    }
}

}  // namespace
