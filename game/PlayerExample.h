/*
 * Steers by the joystick's direction alone: the deflection is normalized, so pushing the stick
 * further does not raise the speed.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/OnScreenJoystick.h"

/// Moves its object with the on-screen joystick.
class PlayerExample : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerExample, engine::Behaviour)
public:
    PlayerExample() = default;
    PlayerExample(const PlayerExample&) = default;

    // Units per second; at 0 the object stays where it is.
    float moveSpeed = 0.0f;
    engine::Handle<engine::OnScreenJoystick> joystick;

    void OnFrame() override;
};
