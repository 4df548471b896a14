#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class SceneObject;
class Rigidbody;
class Transform;

namespace detail {
class ContactEvents;
}

/// A contact between two colliders, as delivered to one of them by OnCollisionEnter/Stay/Exit: everything here
/// describes the other side.
class Collision {
public:
    /// The other collider (null once destroyed).
    Collider* collider() const;
    /// The other collider's body; null for a static collider.
    Rigidbody* rigidbody() const;
    /// The object of the other body, or of the other collider when it has no body.
    SceneObject* sceneObject() const;
    Transform* transform() const;

    /// Contact points; empty for OnCollisionExit.
    const std::vector<ContactPoint>& contacts() const { return contacts_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    const ContactPoint& GetContact(int index) const { return contacts_.at(static_cast<size_t>(index)); }
    /// Velocity of the other body minus velocity of this one, both as they were before the step that made the
    /// contact (a static side counts as still).
    Vector3 relativeVelocity() const { return relativeVelocity_; }
    /// The total impulse the step applied to resolve the contact, pushing this side.
    Vector3 impulse() const { return impulse_; }

private:
    friend class detail::ContactEvents;
    Handle<Collider> collider_;
    Handle<Rigidbody> rigidbody_;
    std::vector<ContactPoint> contacts_;
    Vector3 relativeVelocity_;
    Vector3 impulse_;
};

}  // namespace engine
