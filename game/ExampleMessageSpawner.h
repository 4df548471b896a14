#pragma once
#include "game/PoolExample.h"

/// Spawns a copy on the space bar, so that its messages show in the log.
class ExampleMessageSpawner : public PoolExample {
    ENGINE_COMPONENT(ExampleMessageSpawner, PoolExample)
public:
    ExampleMessageSpawner() = default;
    ExampleMessageSpawner(const ExampleMessageSpawner&) = default;

    void CreateObj() override;
    void OnFrame() override;
    void OnGuiPass() override;
};
