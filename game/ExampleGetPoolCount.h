#pragma once
#include "game/PoolExample.h"

/// Spawns from two pools and logs how many pools there are every frame.
class ExampleGetPoolCount : public PoolExample {
    ENGINE_COMPONENT(ExampleGetPoolCount, PoolExample)
public:
    ExampleGetPoolCount() = default;
    ExampleGetPoolCount(const ExampleGetPoolCount&) = default;

    int amount = 0;
    engine::Handle<engine::SceneObject> myRef2;

    void OnCreate() override;
    void CreateObj() override;
    void OnFrame() override;
    void OnGuiPass() override;
};
