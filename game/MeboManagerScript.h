/*
 * Declares the point counter and the way other scripts reach it: Instance is null until a
 * component has had its first frame, and the latest to have one takes over.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

/// A point counter reported to the credit leaderboard on restart.
class MeboManagerScript : public engine::Behaviour {
    ENGINE_COMPONENT(MeboManagerScript, engine::Behaviour)
public:
    MeboManagerScript() = default;
    MeboManagerScript(const MeboManagerScript&) = default;

    static void DeclareMethods(engine::MethodTable<MeboManagerScript>& methods);

    static MeboManagerScript* Instance() { return instance.get(); }
    // Static, so the count outlives the component.
    static inline int Counter = 0;

    void IncrementCounter();
    void RestartGame();

    void OnFirstFrame() override { instance = this; }

private:
    static inline engine::Handle<MeboManagerScript> instance;
};
