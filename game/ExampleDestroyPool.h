#pragma once
#include "game/PoolExample.h"

/// Spawns into a pool made up front; the space bar stops spawning and destroys the pool.
class ExampleDestroyPool : public PoolExample {
    ENGINE_COMPONENT(ExampleDestroyPool, PoolExample)
public:
    ExampleDestroyPool() = default;
    ExampleDestroyPool(const ExampleDestroyPool&) = default;

    int amount = 0;

    void OnCreate() override;
    void CreateObj() override;
    void OnFrame() override;
    void OnGuiPass() override;
};
