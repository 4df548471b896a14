#pragma once
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

/// On the prize chute's floor: reports every object that collides with it and hands each prize back to its
/// pool. An object that is no prize is reported and otherwise left alone.
class PlaneColl : public engine::MonoBehaviour {
    ENGINE_COMPONENT(PlaneColl, engine::MonoBehaviour)
public:
    PlaneColl() = default;
    PlaneColl(const PlaneColl&) = default;

    /// The callback type of hitAtion: the colliding object.
    using hitEvent = engine::Event<engine::GameObject*>::Callback;

    engine::Event<engine::GameObject*> hitAtion;
    /// Raised for each prize before it goes back to the pool.
    engine::Event<> m_MyEvent;

    void OnCollisionEnter(const engine::Collision& collision) override;
    /// What a collision with `other` does (the object carrying the other side's body, or its collider).
    void Landed(engine::GameObject* other);
};
