#pragma once
#include "game/PoolExample.h"

/// Logs the active and total copies of its pool every frame.
class ExampleGetActiveObjectCountInPool : public PoolExample {
    ENGINE_COMPONENT(ExampleGetActiveObjectCountInPool, PoolExample)
public:
    ExampleGetActiveObjectCountInPool() = default;
    ExampleGetActiveObjectCountInPool(const ExampleGetActiveObjectCountInPool&) = default;

    int amount = 0;

    void Awake() override;
    void CreateObj() override;
    void Update() override;
    void OnGUI() override;
};
