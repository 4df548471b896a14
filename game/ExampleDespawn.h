#pragma once
#include "game/PoolExample.h"

/// Spawns into a pool that may not grow; the space bar despawns an active copy.
class ExampleDespawn : public PoolExample {
    ENGINE_COMPONENT(ExampleDespawn, PoolExample)
public:
    ExampleDespawn() = default;
    ExampleDespawn(const ExampleDespawn&) = default;

    void OnCreate() override;
    void CreateObj() override;
    void OnFrame() override;
    void OnGuiPass() override;
};
