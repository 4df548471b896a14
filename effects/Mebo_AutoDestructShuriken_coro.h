#pragma once
#include "engine/core/Behaviour.h"

/// A pooled effect that hands itself back to the object pool `delaytime` seconds after each time it is enabled.
/// Disabling it earlier cancels the wait, so every enable waits the full time again.
class Mebo_AutoDestructShuriken_coro : public engine::Behaviour {
    ENGINE_COMPONENT(Mebo_AutoDestructShuriken_coro, engine::Behaviour)
public:
    Mebo_AutoDestructShuriken_coro() = default;
    /// A copy takes the setting only; its wait is its own.
    Mebo_AutoDestructShuriken_coro(const Mebo_AutoDestructShuriken_coro& source);

    /// Seconds of scaled time between the enable and the return to the pool.
    float delaytime = 0.5f;
    /// The running wait; empty when none was started.
    engine::RoutineHandle Ct;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine ReturnToPool();
};
