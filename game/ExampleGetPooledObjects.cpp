/*
 * Creates two pools, spawns from both on a timer and logs one line of template names each frame.
 */
#include "game/ExampleGetPooledObjects.h"

#include <string>

#include "engine/core/Log.h"
#include "game/PoolManager.h"

using namespace engine;

void ExampleGetPooledObjects::OnCreate() {
    PoolManager::CreatePool(myRef, amount);
    PoolManager::CreatePool(myRef2, amount);
    StartSpawning();
}

void ExampleGetPooledObjects::CreateObj() {
    SpawnHere(myRef, 2, true);
    SpawnHere(myRef2, 2, true);
}

void ExampleGetPooledObjects::OnFrame() {
    std::string names;
    // A null entry still adds its separator: A, null, B gives "A -  - B - ".
    for (SceneObject* t : PoolManager::GetPooledObjects()) names += (t ? t->name() : std::string()) + " - ";
    Log::Info(names);
}

void ExampleGetPooledObjects::OnGuiPass() { ShowCounters(); }
