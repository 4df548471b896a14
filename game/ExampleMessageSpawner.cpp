#include "game/ExampleMessageSpawner.h"

#include "game/PoolManager.h"

using namespace engine;

void ExampleMessageSpawner::CreateObj() { SpawnHere(myRef, 10, true); }

void ExampleMessageSpawner::Update() {
    if (KeyPressed()) CreateObj();
}

void ExampleMessageSpawner::OnGUI() { ShowCounters("Press [SpaceBar] to spanw a cube, and look at your console"); }
