/*
 * Registers the capsule component and passes each accepted change of its measures on through
 * ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // A bad axis is logged and dropped: the old direction stays and no shape change is reported.
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z)");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::setCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

}  // namespace engine
