#include "game/ExampleDestroyPool.h"

#include "game/PoolManager.h"

using namespace engine;

void ExampleDestroyPool::Awake() {
    PoolManager::CreatePool(myRef, amount);
    StartSpawning();
}

void ExampleDestroyPool::CreateObj() { SpawnHere(myRef, 2, true); }

void ExampleDestroyPool::Update() {
    if (!KeyPressed()) return;
    CancelInvoke("CreateObj");
    PoolManager::DestroyPool(myRef, false);
}

void ExampleDestroyPool::OnGUI() { ShowCounters("Press [SpaceBar] to destroy the pool "); }
