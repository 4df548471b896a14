#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/OnScreenJoystick.h"

/// Moves its object with the on-screen joystick.
class PlayerExample : public engine::MonoBehaviour {
    ENGINE_COMPONENT(PlayerExample, engine::MonoBehaviour)
public:
    PlayerExample() = default;
    PlayerExample(const PlayerExample&) = default;

    float moveSpeed = 0.0f;
    engine::Handle<engine::OnScreenJoystick> joystick;

    void Update() override;
};
