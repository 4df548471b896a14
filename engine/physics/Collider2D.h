#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

/// Base of the 2D shapes, which lie in the plane z = 0 of their object: x and y of the object's position and
/// scale, and its turn about z. They take part in 2D queries only.
class Collider2D : public Behaviour {
    ENGINE_COMPONENT(Collider2D, Behaviour)
public:
    /// Centre of the shape in the object's local x and y.
    Vector2 offset;
    bool isTrigger = false;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& source) = default;
};

}  // namespace engine
