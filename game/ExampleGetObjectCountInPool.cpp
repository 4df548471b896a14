/*
 * Creates its pool, spawns into it on a timer and logs the pool's total as a bare number each
 * frame, without telling active copies from idle ones.
 */
#include "game/ExampleGetObjectCountInPool.h"

#include <string>

#include "engine/core/Log.h"
#include "game/PoolManager.h"

using namespace engine;

void ExampleGetObjectCountInPool::OnCreate() {
    PoolManager::CreatePool(myRef, amount);
    StartSpawning();
}

void ExampleGetObjectCountInPool::CreateObj() { SpawnHere(myRef, 2, true); }

void ExampleGetObjectCountInPool::OnFrame() { Log::Info(std::to_string(PoolManager::GetObjectCountInPool(myRef))); }

void ExampleGetObjectCountInPool::OnGuiPass() { ShowCounters(); }
