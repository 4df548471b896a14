/*
 * Creates its pool, spawns into it on a timer and logs active copies over total copies each frame,
 * so "3 / 10" means three of ten are in use.
 */
#include "game/ExampleGetActiveObjectCountInPool.h"

#include <string>

#include "engine/core/Log.h"
#include "game/PoolManager.h"

using namespace engine;

void ExampleGetActiveObjectCountInPool::OnCreate() {
    PoolManager::CreatePool(myRef, amount);
    StartSpawning();
}

void ExampleGetActiveObjectCountInPool::CreateObj() { SpawnHere(myRef, 2, true); }

void ExampleGetActiveObjectCountInPool::OnFrame() {
    Log::Info(std::to_string(PoolManager::GetActiveObjectCountInPool(myRef)) + " / " +
              std::to_string(PoolManager::GetObjectCountInPool(myRef)));
}

void ExampleGetActiveObjectCountInPool::OnGuiPass() { ShowCounters(); }
