#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/physics/Rigidbody.h"

/// Spins its rigid body with a torque about its left axis from the "Horizontal" input axis.
class ExampleClass : public engine::Behaviour {
    ENGINE_COMPONENT(ExampleClass, engine::Behaviour)
public:
    ExampleClass() = default;
    ExampleClass(const ExampleClass&) = default;

    float torque = 0.0f;
    /// The rigid body on the same object, found before the first frame.
    engine::Handle<engine::Rigidbody> rb;

    void OnFirstFrame() override;
    void OnFixedStep() override;
};
