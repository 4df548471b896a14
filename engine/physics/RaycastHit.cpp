/*
 * Resolves what a hit struck from one stored collider handle at each call, so body and transform
 * are looked up afresh and all become null once the collider is gone.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider* RaycastHit::collider() const { return collider_.get(); }

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (Rigidbody* body = rigidbody()) return body->transform();
    Collider* c = collider();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
