#pragma once
#include "game/PoolExample.h"

/// Logs the active and total copies of its pool every frame.
class ExampleGetActiveObjectCountInPool : public PoolExample {
    ENGINE_COMPONENT(ExampleGetActiveObjectCountInPool, PoolExample)
public:
    ExampleGetActiveObjectCountInPool() = default;
    ExampleGetActiveObjectCountInPool(const ExampleGetActiveObjectCountInPool&) = default;

    int amount = 0;

    void OnCreate() override;
    void CreateObj() override;
    void OnFrame() override;
    void OnGuiPass() override;
};
