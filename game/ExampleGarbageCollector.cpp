/*
 * Spawns on a timer from a pool made at creation; a key press runs the collector, whose call names
 * no template and so is not tied to myRef.
 */
#include "game/ExampleGarbageCollector.h"

#include "game/PoolManager.h"

using namespace engine;

void ExampleGarbageCollector::OnCreate() {
    PoolManager::CreatePool(myRef, amount);
    StartSpawning();
}

void ExampleGarbageCollector::CreateObj() { SpawnHere(myRef, 2, true); }

void ExampleGarbageCollector::OnFrame() {
    if (KeyPressed()) PoolManager::GarbageCollector(5);
}

void ExampleGarbageCollector::OnGuiPass() {
    ShowCounters("Press [SpaceBar] to launch the garbage collector (Wait a few seconds)", false);
}
