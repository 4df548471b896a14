#pragma once
#include "game/PoolExample.h"

/// Creates the pool up front and spawns into it every 0.8 s.
class ExampleCreatePool : public PoolExample {
    ENGINE_COMPONENT(ExampleCreatePool, PoolExample)
public:
    ExampleCreatePool() = default;
    ExampleCreatePool(const ExampleCreatePool&) = default;

    int amount = 0;

    void OnCreate() override;
    void CreateObj() override;
    void OnGuiPass() override;
};
