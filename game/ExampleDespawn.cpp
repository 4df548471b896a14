/*
 * Spawns on a timer into a pool that may not grow, and hands copies back on key presses.
 */
#include "game/ExampleDespawn.h"

#include "game/PoolManager.h"

using namespace engine;

void ExampleDespawn::OnCreate() { StartSpawning(); }

void ExampleDespawn::CreateObj() { SpawnHere(myRef, 2, false); }

void ExampleDespawn::OnFrame() {
    if (!KeyPressed()) return;
    for (SceneObject* copy : PoolManager::GetPool(myRef)) {
        if (copy->activeInHierarchy()) {
            PoolManager::Despawn(copy);
            // One press returns one copy, the first active one.
            return;
        }
    }
}

void ExampleDespawn::OnGuiPass() { ShowCounters("Press [SpaceBar] to despawn an object"); }
