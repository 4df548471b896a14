/*
 * Spawns one copy per key press; unlike the timed examples, this class never calls StartSpawning.
 */
#include "game/ExampleMessageSpawner.h"

#include "game/PoolManager.h"

using namespace engine;

void ExampleMessageSpawner::CreateObj() { SpawnHere(myRef, 10, true); }

void ExampleMessageSpawner::OnFrame() {
    if (KeyPressed()) CreateObj();
}

void ExampleMessageSpawner::OnGuiPass() { ShowCounters("Press [SpaceBar] to spanw a cube, and look at your console"); }
