#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider* Collision::collider() const { return collider_.get(); }

Rigidbody* Collision::rigidbody() const { return rigidbody_.get(); }

GameObject* Collision::gameObject() const {
    if (Rigidbody* body = rigidbody()) return body->gameObject();
    Collider* c = collider();
    return c ? c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

}  // namespace engine
