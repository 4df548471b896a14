#include "game/ExampleDespawn.h"

#include "game/PoolManager.h"

using namespace engine;

void ExampleDespawn::Awake() { StartSpawning(); }

void ExampleDespawn::CreateObj() { SpawnHere(myRef, 2, false); }

void ExampleDespawn::Update() {
    if (!KeyPressed()) return;
    for (GameObject* copy : PoolManager::GetPool(myRef)) {
        if (copy->activeInHierarchy()) {
            PoolManager::Despawn(copy);
            return;
        }
    }
}

void ExampleDespawn::OnGUI() { ShowCounters("Press [SpaceBar] to despawn an object"); }
