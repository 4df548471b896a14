/*
 * Starts timed spawning at creation, without making a pool up front itself.
 */
#include "game/ExampleSpawn.h"

#include "game/PoolManager.h"

using namespace engine;

void ExampleSpawn::OnCreate() { StartSpawning(); }

void ExampleSpawn::CreateObj() { SpawnHere(myRef, 10, true); }

void ExampleSpawn::OnGuiPass() { ShowCounters(); }
