/*
 * Creates two pools of the same size, spawns from both on each timed call and logs the manager's
 * pool count, which is not tied to either template.
 */
#include "game/ExampleGetPoolCount.h"

#include <string>

#include "engine/core/Log.h"
#include "game/PoolManager.h"

using namespace engine;

void ExampleGetPoolCount::OnCreate() {
    PoolManager::CreatePool(myRef, amount);
    PoolManager::CreatePool(myRef2, amount);
    StartSpawning();
}

void ExampleGetPoolCount::CreateObj() {
    SpawnHere(myRef, 2, true);
    SpawnHere(myRef2, 2, true);
}

void ExampleGetPoolCount::OnFrame() { Log::Info(std::to_string(PoolManager::GetPoolCount())); }

void ExampleGetPoolCount::OnGuiPass() { ShowCounters(); }
