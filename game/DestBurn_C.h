#pragma once
#include "engine/core/Behaviour.h"

/// Removes its scene object `lifetime` seconds after its first frame, when `UseLifeTime` is on.
class DestBurn_C : public engine::Behaviour {
    ENGINE_COMPONENT(DestBurn_C, engine::Behaviour)
public:
    DestBurn_C() = default;
    DestBurn_C(const DestBurn_C&) = default;

    bool UseLifeTime = false;
    float lifetime = 2.0f;

    void OnFirstFrame() override;
};
