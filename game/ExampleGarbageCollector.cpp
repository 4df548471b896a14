#include "game/ExampleGarbageCollector.h"

#include "game/PoolManager.h"

using namespace engine;

void ExampleGarbageCollector::Awake() {
    PoolManager::CreatePool(myRef, amount);
    StartSpawning();
}

void ExampleGarbageCollector::CreateObj() { SpawnHere(myRef, 2, true); }

void ExampleGarbageCollector::Update() {
    if (KeyPressed()) PoolManager::GarbageCollector(5);
}

void ExampleGarbageCollector::OnGUI() {
    ShowCounters("Press [SpaceBar] to launch the garbage collector (Wait a few seconds)", false);
}
