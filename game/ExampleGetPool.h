#pragma once
#include "game/PoolExample.h"

/// Gives every copy of its pool a random colour before it starts spawning.
class ExampleGetPool : public PoolExample {
    ENGINE_COMPONENT(ExampleGetPool, PoolExample)
public:
    ExampleGetPool() = default;
    ExampleGetPool(const ExampleGetPool&) = default;

    int amount = 0;

    void OnCreate() override;
    void OnFirstFrame() override;
    void CreateObj() override;
    void OnGuiPass() override;
};
