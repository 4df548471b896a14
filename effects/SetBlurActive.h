#pragma once
#include "effects/CoolGaussianBlur.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

/// Restarts the shadow set-up of `CGB` at creation: disables it and enables it again.
class SetBlurActive : public engine::Behaviour {
    ENGINE_COMPONENT(SetBlurActive, engine::Behaviour)
public:
    SetBlurActive() = default;
    SetBlurActive(const SetBlurActive&) = default;

    engine::Handle<CoolGaussianBlur> CGB;

    void OnCreate() override;
};
