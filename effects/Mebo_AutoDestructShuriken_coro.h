#pragma once
#include "engine/core/MonoBehaviour.h"

/// A pooled effect that hands itself back to the object pool `delaytime` seconds after each time it is enabled.
/// Disabling it earlier cancels the wait, so every enable waits the full time again.
class Mebo_AutoDestructShuriken_coro : public engine::MonoBehaviour {
    ENGINE_COMPONENT(Mebo_AutoDestructShuriken_coro, engine::MonoBehaviour)
public:
    Mebo_AutoDestructShuriken_coro() = default;
    /// A copy takes the setting only; its wait is its own.
    Mebo_AutoDestructShuriken_coro(const Mebo_AutoDestructShuriken_coro& source);

    /// Seconds of scaled time between the enable and the return to the pool.
    float delaytime = 0.5f;
    /// The running wait; empty when none was started.
    engine::CoroutineHandle Ct;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Coroutine ReturnToPool();
};
