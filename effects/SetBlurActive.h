#pragma once
#include "effects/CoolGaussianBlur.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

/// Restarts the shadow set-up of `CGB` at creation: disables it and enables it again.
class SetBlurActive : public engine::MonoBehaviour {
    ENGINE_COMPONENT(SetBlurActive, engine::MonoBehaviour)
public:
    SetBlurActive() = default;
    SetBlurActive(const SetBlurActive&) = default;

    engine::Handle<CoolGaussianBlur> CGB;

    void Awake() override;
};
