/*
 * Declares a pool example that spawns into one pool and reports its size.
 */
#pragma once
#include "game/PoolExample.h"

/// Logs the copies of its pool every frame.
class ExampleGetObjectCountInPool : public PoolExample {
    ENGINE_COMPONENT(ExampleGetObjectCountInPool, PoolExample)
public:
    ExampleGetObjectCountInPool() = default;
    ExampleGetObjectCountInPool(const ExampleGetObjectCountInPool&) = default;

    // Size given to CreatePool; spawning may grow the pool past it.
    int amount = 0;

    void OnCreate() override;
    void CreateObj() override;
    void OnFrame() override;
    void OnGuiPass() override;
};
