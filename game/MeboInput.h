#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"

/// A touch orbit camera: one finger swiped across the screen turns the camera around `Target`; two fingers
/// spread or pinched bring it nearer or further, one step per frame with movement.
class MeboInput : public engine::Behaviour {
    ENGINE_COMPONENT(MeboInput, engine::Behaviour)
public:
    MeboInput() = default;
    MeboInput(const MeboInput&) = default;

    /// The object orbited; without it the component does nothing.
    engine::Handle<engine::Transform> Target;
    float Distance = 2.0f;
    float MaxDistance = 5.0f;
    float MinDistance = 0.5f;
    float ZoomSpeed = 0.15f;
    float SpeedX = 240.0f;
    float SpeedY = 120.0f;
    float MinLimitY = 5.0f;
    float MaxLimitY = 180.0f;
    /// Current yaw and pitch.
    float mX = 0.0f;
    float mY = 0.0f;
    /// The latest vector from the first to the second touch.
    engine::Vector2 mPos;

    /// Wraps an angle below -360 up and one above 360 down (once each), then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Turn();
    void Zoom();
};
