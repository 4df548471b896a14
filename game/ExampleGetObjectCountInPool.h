#pragma once
#include "game/PoolExample.h"

/// Logs the copies of its pool every frame.
class ExampleGetObjectCountInPool : public PoolExample {
    ENGINE_COMPONENT(ExampleGetObjectCountInPool, PoolExample)
public:
    ExampleGetObjectCountInPool() = default;
    ExampleGetObjectCountInPool(const ExampleGetObjectCountInPool&) = default;

    int amount = 0;

    void Awake() override;
    void CreateObj() override;
    void Update() override;
    void OnGUI() override;
};
