/*
 * Ties a collider's lifetime and settings to the physics world. Enabling adds it and disabling
 * removes it; while it is linked, changes of shape, trigger mode or parent only mark its state
 * dirty. Raycast calls Prepare before it queries that state, whereas bounds and attachedRigidbody
 * work from the component and its transforms.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

using detail::PhysicsWorld;

Collider::~Collider() {
    // Covers a collider destroyed while still linked; Find may return null, and then there is
    // nothing to leave.
    if (link_.state)
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveCollider(*this);
}

void Collider::OnParentChanged() {
    // A new parent can put the collider under a different body.
    if (link_.state) PhysicsWorld::Get().MarkColliderDirty(*link_.state);
}

void Collider::setIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

void Collider::setTriggerByBounds(bool value) {
    if (triggerByBounds_ == value) return;
    triggerByBounds_ = value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (link_.state) PhysicsWorld::Get().MarkColliderDirty(*link_.state);
}

Bounds Collider::bounds() const {
    if (!sceneObject() || !isActiveAndEnabled()) return Bounds();
    detail::ShapeGeometry g = detail::DescribeShape(*this);
    if (g.kind == detail::ShapeKind::None) return Bounds();
    Transform* t = transform();
    return detail::ShapeBounds(g, detail::ShapeFrame(g, {t->position(), t->rotation()}));
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!sceneObject() || !isActiveAndEnabled()) return nullptr;
    // Starts at the collider's own object; a body that is not enabled is passed over and the walk
    // goes on upwards.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->sceneObject()->GetComponent<Rigidbody>())
            if (rb->enabledInLifecycle()) return rb;
    return nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!link_.state || ray.direction == Vector3::zero) return false;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Prepare();
    // Tested again because the link may have changed during Prepare.
    if (!link_.state) return false;
    return world.RaycastCollider(*link_.state, ray.origin, ray.direction, maxDistance, hit);
}

}  // namespace engine
