#pragma once
#include "engine/core/Behaviour.h"

/// Hides its object `lesstime` seconds after each time it is shown.
class SelfDisp : public engine::Behaviour {
    ENGINE_COMPONENT(SelfDisp, engine::Behaviour)
public:
    SelfDisp() = default;
    SelfDisp(const SelfDisp&) = default;

    /// Seconds the object stays shown.
    float lesstime = 1.0f;
    /// Seconds left before it hides.
    float lesstimet = 0.0f;

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
};
