#pragma once
#include "engine/core/MonoBehaviour.h"

/// Removes its scene object `lifetime` seconds after its first frame, when `UseLifeTime` is on.
class DestBurn_C : public engine::MonoBehaviour {
    ENGINE_COMPONENT(DestBurn_C, engine::MonoBehaviour)
public:
    DestBurn_C() = default;
    DestBurn_C(const DestBurn_C&) = default;

    bool UseLifeTime = false;
    float lifetime = 2.0f;

    void Start() override;
};
