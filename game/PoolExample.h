#pragma once
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

/// What the pool's example components share: the template they show the pool with (the "cube"), spawning on a
/// timer or a key, and the counters they show.
class PoolExample : public engine::Behaviour {
    ENGINE_COMPONENT(PoolExample, engine::Behaviour)
public:
    /// The template.
    engine::Handle<engine::SceneObject> myRef;

    /// One round of spawning; the target of the repeating timed call "CreateObj".
    virtual void CreateObj() {}

    static void DeclareMethods(engine::MethodTable<PoolExample>& m) { m.Add("CreateObj", &PoolExample::CreateObj); }

protected:
    PoolExample() = default;
    PoolExample(const PoolExample&) = default;

    /// Spawns `obj` at this object's position with a random rotation.
    engine::SceneObject* SpawnHere(engine::SceneObject* obj, int amount, bool allowGrowth);
    /// CreateObj at once and then every 0.8 s.
    void StartSpawning();
    /// The counters of `myRef`, in black, under `instruction` when there is one.
    void ShowCounters(std::string_view instruction = {}, bool withPoolCount = true) const;
    /// The space bar went down this frame.
    static bool KeyPressed();
};
