#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

/// A point counter reported to the credit leaderboard on restart.
class MeboManagerScript : public engine::MonoBehaviour {
    ENGINE_COMPONENT(MeboManagerScript, engine::MonoBehaviour)
public:
    MeboManagerScript() = default;
    MeboManagerScript(const MeboManagerScript&) = default;

    static void DeclareMethods(engine::MethodTable<MeboManagerScript>& methods);

    static MeboManagerScript* Instance() { return instance.get(); }
    static inline int Counter = 0;

    void IncrementCounter();
    void RestartGame();

    void Start() override { instance = this; }

private:
    static inline engine::Handle<MeboManagerScript> instance;
};
