#pragma once
#include "game/PoolExample.h"

/// Spawns from two pools and logs the names of the pooled templates every frame.
class ExampleGetPooledObjects : public PoolExample {
    ENGINE_COMPONENT(ExampleGetPooledObjects, PoolExample)
public:
    ExampleGetPooledObjects() = default;
    ExampleGetPooledObjects(const ExampleGetPooledObjects&) = default;

    int amount = 0;
    engine::Handle<engine::SceneObject> myRef2;

    void OnCreate() override;
    void CreateObj() override;
    void OnFrame() override;
    void OnGuiPass() override;
};
