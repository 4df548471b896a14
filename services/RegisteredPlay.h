#pragma once
#include "engine/core/MonoBehaviour.h"

/// Placed in the store's scenes; it does nothing.
class RegisteredPlay : public engine::MonoBehaviour {
    ENGINE_COMPONENT(RegisteredPlay, engine::MonoBehaviour)
public:
    RegisteredPlay() = default;
    RegisteredPlay(const RegisteredPlay&) = default;
};
