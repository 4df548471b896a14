#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"

/// On the prize chute's floor: reports every object that collides with it and hands each prize back to its
/// pool. An object that is no prize is reported and otherwise left alone.
class PlaneColl : public engine::Behaviour {
    ENGINE_COMPONENT(PlaneColl, engine::Behaviour)
public:
    PlaneColl() = default;
    PlaneColl(const PlaneColl&) = default;

    /// The callback type of hitAtion: the colliding object.
    using hitEvent = engine::Event<engine::SceneObject*>::Callback;

    engine::Event<engine::SceneObject*> hitAtion;
    /// Raised for each prize before it goes back to the pool.
    engine::Event<> m_MyEvent;

    void OnCollisionEnter(const engine::Collision& collision) override;
    /// What a collision with `other` does (the object carrying the other side's body, or its collider).
    void Landed(engine::SceneObject* other);
};
