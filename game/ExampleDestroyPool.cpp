/*
 * Spawns on a timer until a key press destroys the pool.
 */
#include "game/ExampleDestroyPool.h"

#include "game/PoolManager.h"

using namespace engine;

void ExampleDestroyPool::OnCreate() {
    PoolManager::CreatePool(myRef, amount);
    StartSpawning();
}

void ExampleDestroyPool::CreateObj() { SpawnHere(myRef, 2, true); }

void ExampleDestroyPool::OnFrame() {
    if (!KeyPressed()) return;
    // Cancelled first, as a later CreateObj would spawn from the template after its pool is gone.
    CancelCalls("CreateObj");
    PoolManager::DestroyPool(myRef, false);
}

void ExampleDestroyPool::OnGuiPass() { ShowCounters("Press [SpaceBar] to destroy the pool "); }
