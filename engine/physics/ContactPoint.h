#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

/// One point of a contact, as seen by the component that receives it.
struct ContactPoint {
    /// World position, midway between the two surfaces.
    Vector3 point;
    /// Unit world normal pointing from the other collider toward this one: moving this collider along it by
    /// -separation separates the two.
    Vector3 normal;
    /// Distance between the surfaces along the normal; negative while they overlap.
    float separation = 0.0f;
    /// Valid during the callback that received the point.
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace engine
