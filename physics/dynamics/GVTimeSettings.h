#pragma once
#include "engine/core/Behaviour.h"

namespace GV {

/// Pushes the physics clock settings into the platform every frame, overriding its own while enabled.
class GVTimeSettings : public engine::Behaviour {
    ENGINE_COMPONENT(GVTimeSettings, engine::Behaviour)
public:
    /// The platform's fixed time step: the world step's h.
    float fixedDeltaTime = 0.02f;
    /// The platform's upper bound on one frame's time step.
    float maximumAllowedTimeStep = 0.02f;
    float timeScale = 1.0f;
    float timeScaleScaler = 1.0f;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace GV
