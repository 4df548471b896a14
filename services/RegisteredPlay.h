#pragma once
#include "engine/core/Behaviour.h"

/// Placed in the store's scenes; it does nothing.
class RegisteredPlay : public engine::Behaviour {
    ENGINE_COMPONENT(RegisteredPlay, engine::Behaviour)
public:
    RegisteredPlay() = default;
    RegisteredPlay(const RegisteredPlay&) = default;
};
