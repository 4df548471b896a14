/*
 * Stores a sphere's radius and centre and calls ShapeChanged after each write, unconditionally.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::setCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

}  // namespace engine
