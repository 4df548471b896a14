#pragma once
#include "game/PoolExample.h"

/// Spawns every 0.8 s into a pool of 10 that grows whenever every copy is in use.
class ExampleSpawn : public PoolExample {
    ENGINE_COMPONENT(ExampleSpawn, PoolExample)
public:
    ExampleSpawn() = default;
    ExampleSpawn(const ExampleSpawn&) = default;

    void OnCreate() override;
    void CreateObj() override;
    void OnGuiPass() override;
};
