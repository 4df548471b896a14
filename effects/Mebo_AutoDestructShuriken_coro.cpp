#include "effects/Mebo_AutoDestructShuriken_coro.h"

#include "game/PoolManager.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Mebo_AutoDestructShuriken_coro);

Mebo_AutoDestructShuriken_coro::Mebo_AutoDestructShuriken_coro(const Mebo_AutoDestructShuriken_coro& source)
    : MonoBehaviour(source), delaytime(source.delaytime) {}

void Mebo_AutoDestructShuriken_coro::OnEnable() { Ct = StartCoroutine(ReturnToPool()); }

void Mebo_AutoDestructShuriken_coro::OnDisable() {
    if (Ct) StopCoroutine(Ct);
}

Coroutine Mebo_AutoDestructShuriken_coro::ReturnToPool() {
    co_await WaitForSeconds{delaytime};
    PoolManager::Despawn(gameObject());
}
