#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "physics/tools/CameraSavePosRot.h"

namespace GV {

/// A game-pad camera: the left stick and the triggers move it, the right stick turns it, on unscaled time so it
/// moves while the game is paused. Its pose lives in a stored asset when one is set. "Start" pauses and resumes
/// the physics world; the world's contacts are drawn every frame.
class CameraControl : public engine::Behaviour {
    ENGINE_COMPONENT(CameraControl, engine::Behaviour)
public:
    CameraControl() = default;
    CameraControl(const CameraControl&) = default;

    /// World units per second at full deflection.
    float velLinPad = 2.0f;
    /// Degrees per second at full deflection.
    float velRotPad = 50.0f;
    /// Smoothed unscaled frame time; starts at 0.01, not 0.
    float smoothDeltaTime = 0.01f;
    /// May be null: the pose is then neither restored nor stored.
    std::shared_ptr<CameraSavePosRot> cameraSavePosRot;

protected:
    void OnFrame() override;
};

}  // namespace GV
