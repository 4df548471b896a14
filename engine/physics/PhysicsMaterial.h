#pragma once

namespace engine {

/// Surface values of a collider. Two touching colliders use the average of their values.
struct PhysicsMaterial {
    /// The one Coulomb coefficient of the contact, for sticking and for sliding alike.
    float dynamicFriction = 0.6f;
    /// 0: no bounce; 1: the normal speed is kept.
    float bounciness = 0.0f;
};

}  // namespace engine
