#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

/// A circle around `offset`; its radius is scaled by the larger of the object's x and y scale.
class CircleCollider2D final : public Collider2D {
    ENGINE_COMPONENT(CircleCollider2D, Collider2D)
public:
    float radius = 0.5f;
};

}  // namespace engine
