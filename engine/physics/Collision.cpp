/*
 * The sides are looked up through handles at each call, so the answers can turn null while a
 * Collision is held; a living body's object is preferred to the collider's.
 */
#include "engine/physics/Collision.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider* Collision::collider() const { return collider_.get(); }

Rigidbody* Collision::rigidbody() const { return rigidbody_.get(); }

SceneObject* Collision::sceneObject() const {
    if (Rigidbody* body = rigidbody()) return body->sceneObject();
    Collider* c = collider();
    return c ? c->sceneObject() : nullptr;
}

Transform* Collision::transform() const {
    SceneObject* go = sceneObject();
    return go ? go->transform() : nullptr;
}

}  // namespace engine
