#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

/// A rectangle of `size` around `offset`.
class BoxCollider2D final : public Collider2D {
    ENGINE_COMPONENT(BoxCollider2D, Collider2D)
public:
    Vector2 size{1, 1};
};

}  // namespace engine
