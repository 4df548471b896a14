#pragma once
#include "engine/core/Behaviour.h"

/// Turns its object at constant angular speeds about its own axes (typically a laser's start point).
class LaserBRotate_C : public engine::Behaviour {
    ENGINE_COMPONENT(LaserBRotate_C, engine::Behaviour)
public:
    LaserBRotate_C() = default;
    LaserBRotate_C(const LaserBRotate_C&) = default;

    /// Degrees per second about the local x, y and z axes.
    float speedx = 0.0f;
    float speedy = 0.0f;
    float speedz = 0.0f;

    void OnFrame() override;
};
