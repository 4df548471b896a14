/*
 * Registers the box component; its setters store the value first and then report a shape change.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::setSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider::setCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

}  // namespace engine
