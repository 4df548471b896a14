/*
 * Looks up a 2D hit's transform through its collider handle, null without a collider.
 */
#include "engine/physics/RaycastHit2D.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace engine {

Transform* RaycastHit2D::transform() const {
    Collider2D* c = collider.get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
