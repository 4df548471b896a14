#pragma once
#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class Transform;

/// What a 2D ray cast met; false when it met nothing.
struct RaycastHit2D {
    Vector2 point;
    /// Unit normal of the surface at `point`, on the side the ray came from (opposite the ray for a ray that
    /// starts inside).
    Vector2 normal;
    float distance = 0.0f;
    /// `distance` over the ray's length.
    float fraction = 0.0f;
    Handle<Collider2D> collider;

    Transform* transform() const;
    explicit operator bool() const { return collider.get() != nullptr; }
};

}  // namespace engine
