#pragma once
#include "game/PoolExample.h"

/// Gives every copy of its pool a random colour before it starts spawning.
class ExampleGetPool : public PoolExample {
    ENGINE_COMPONENT(ExampleGetPool, PoolExample)
public:
    ExampleGetPool() = default;
    ExampleGetPool(const ExampleGetPool&) = default;

    int amount = 0;

    void Awake() override;
    void Start() override;
    void CreateObj() override;
    void OnGUI() override;
};
