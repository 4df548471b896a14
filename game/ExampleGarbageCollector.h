#pragma once
#include "game/PoolExample.h"

/// Spawns into a pool made up front; the space bar runs the collector with 5 s of inactivity.
class ExampleGarbageCollector : public PoolExample {
    ENGINE_COMPONENT(ExampleGarbageCollector, PoolExample)
public:
    ExampleGarbageCollector() = default;
    ExampleGarbageCollector(const ExampleGarbageCollector&) = default;

    int amount = 0;

    void OnCreate() override;
    void CreateObj() override;
    void OnFrame() override;
    void OnGuiPass() override;
};
