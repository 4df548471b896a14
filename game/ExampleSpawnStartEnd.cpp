/*
 * Spawns on a timer in two steps, so that each copy gets its random scale between SpawnStart and
 * SpawnEnd.
 */
#include "game/ExampleSpawnStartEnd.h"

#include "engine/core/Random.h"
#include "game/PoolManager.h"

using namespace engine;

void ExampleSpawnStartEnd::OnCreate() { StartSpawning(); }

void ExampleSpawnStartEnd::CreateObj() {
    SceneObject* copy = PoolManager::SpawnStart(myRef, transform()->position(), Random::rotation(), 10, true);
    // With no copy there is nothing to scale or to finish.
    if (!copy) return;
    float x = Random::Range(0.5f, 2.0f);
    float y = Random::Range(0.5f, 2.0f);
    float z = Random::Range(0.5f, 2.0f);
    copy->transform()->setLocalScale(Vector3(x, y, z));
    PoolManager::SpawnEnd(copy);
}

void ExampleSpawnStartEnd::OnGuiPass() { ShowCounters(); }
