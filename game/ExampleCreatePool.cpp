/*
 * Creates the pool before the timed spawning starts; CreateObj then spawns with growth allowed.
 */
#include "game/ExampleCreatePool.h"

#include "game/PoolManager.h"

using namespace engine;

void ExampleCreatePool::OnCreate() {
    PoolManager::CreatePool(myRef, amount);
    StartSpawning();
}

void ExampleCreatePool::CreateObj() { SpawnHere(myRef, 2, true); }

void ExampleCreatePool::OnGuiPass() { ShowCounters(); }
