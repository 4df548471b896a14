#pragma once
#include "engine/core/MonoBehaviour.h"

/// Hides its object `lesstime` seconds after each time it is shown.
class SelfDisp : public engine::MonoBehaviour {
    ENGINE_COMPONENT(SelfDisp, engine::MonoBehaviour)
public:
    SelfDisp() = default;
    SelfDisp(const SelfDisp&) = default;

    /// Seconds the object stays shown.
    float lesstime = 1.0f;
    /// Seconds left before it hides.
    float lesstimet = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
