#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics;
class Rigidbody;

/// Base of the shapes of the built-in physics. An enabled collider on an active object takes part in the
/// simulation: as part of the nearest body on its object or above it, or as a static collider when there is
/// none. A trigger collider never pushes anything; it reports overlaps instead (OnTriggerEnter/Stay/Exit).
/// Shapes are in the object's local space, scaled with the object.
class Collider : public Behaviour {
    ENGINE_COMPONENT(Collider, Behaviour)
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool value);
    /// A trigger that reports by bounds: every collider whose world box meets its own (both padded a little) is
    /// reported, without testing the shapes, for callers that test them themselves. Default false.
    bool triggerByBounds() const { return triggerByBounds_; }
    void setTriggerByBounds(bool value);
    /// Read at every new contact point.
    PhysicsMaterial material;

    /// The world box around the shape; empty (all zero) while the collider is disabled or its object inactive.
    Bounds bounds() const;
    /// The body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// This collider alone against a ray, whatever its layer and trigger flag.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

protected:
    Collider() = default;
    Collider(const Collider& source) = default;
    /// For subclasses: a shape setting changed.
    void ShapeChanged();
    /// Null while the collider is out of the simulation.
    detail::ColliderState* physicsState() const { return link_.state; }

private:
    friend class detail::PhysicsWorld;
    friend class Physics;
    bool isTrigger_ = false;
    bool triggerByBounds_ = false;
    detail::PhysicsLink<detail::ColliderState> link_;
};

}  // namespace engine
