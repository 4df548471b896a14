/*
 * Starts one timed wait per enable and despawns the object when it ends. The handle kept in Ct is
 * what lets a disable stop a wait still running.
 */
#include "effects/Mebo_AutoDestructShuriken_coro.h"

#include "game/PoolManager.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Mebo_AutoDestructShuriken_coro);

Mebo_AutoDestructShuriken_coro::Mebo_AutoDestructShuriken_coro(const Mebo_AutoDestructShuriken_coro& source)
    : Behaviour(source), delaytime(source.delaytime) {}

void Mebo_AutoDestructShuriken_coro::OnEnable() { Ct = StartRoutine(ReturnToPool()); }

void Mebo_AutoDestructShuriken_coro::OnDisable() {
    if (Ct) StopRoutine(Ct);
}

Routine Mebo_AutoDestructShuriken_coro::ReturnToPool() {
    co_await WaitSeconds{delaytime};
    PoolManager::Despawn(sceneObject());
}
