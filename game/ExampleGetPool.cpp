/*
 * Creates its pool, recolours the copies that have a renderer, then starts the timed spawning.
 */
#include "game/ExampleGetPool.h"

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "game/PoolManager.h"

using namespace engine;

void ExampleGetPool::OnCreate() { PoolManager::CreatePool(myRef, amount); }

void ExampleGetPool::OnFirstFrame() {
    for (SceneObject* copy : PoolManager::GetPool(myRef)) {
        float r = Random::Range(0.0f, 1.0f);
        float g = Random::Range(0.0f, 1.0f);
        float b = Random::Range(0.0f, 1.0f);
        if (auto* renderer = copy->GetComponent<Renderer>()) renderer->material().setColor(Color(r, g, b, 1.0f));
    }
    // Started after the loop so the first spawns are already coloured; copies added later by
    // growth are not.
    StartSpawning();
}

void ExampleGetPool::CreateObj() { SpawnHere(myRef, 2, true); }

void ExampleGetPool::OnGuiPass() { ShowCounters(); }
