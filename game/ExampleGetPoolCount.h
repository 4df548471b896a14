#pragma once
#include "game/PoolExample.h"

/// Spawns from two pools and logs how many pools there are every frame.
class ExampleGetPoolCount : public PoolExample {
    ENGINE_COMPONENT(ExampleGetPoolCount, PoolExample)
public:
    ExampleGetPoolCount() = default;
    ExampleGetPoolCount(const ExampleGetPoolCount&) = default;

    int amount = 0;
    engine::Handle<engine::GameObject> myRef2;

    void Awake() override;
    void CreateObj() override;
    void Update() override;
    void OnGUI() override;
};
