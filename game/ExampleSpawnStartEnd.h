#pragma once
#include "game/PoolExample.h"

/// Spawns in two steps, scaling each copy at random while it is still inactive.
class ExampleSpawnStartEnd : public PoolExample {
    ENGINE_COMPONENT(ExampleSpawnStartEnd, PoolExample)
public:
    ExampleSpawnStartEnd() = default;
    ExampleSpawnStartEnd(const ExampleSpawnStartEnd&) = default;

    void OnCreate() override;
    void CreateObj() override;
    void OnGuiPass() override;
};
