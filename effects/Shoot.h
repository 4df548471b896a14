#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

/// Throws a random projectile from the camera below this object when "Fire1" goes down, at most ten a second.
class Shoot : public engine::Behaviour {
    ENGINE_COMPONENT(Shoot, engine::Behaviour)
public:
    Shoot() = default;
    Shoot(const Shoot&) = default;

    /// The camera found among the object's descendants at the first frame; none: no shots.
    engine::Handle<engine::Transform> camera1;
    /// Templates of the projectiles.
    std::vector<engine::Handle<engine::Rigidbody>> projectails;
    /// Earliest time of the next shot.
    float time = 0.0f;

    /// Copies a random template 2 units in front of the camera, spinning, at 15 units a second plus this
    /// object's own velocity.
    void Attack();

    void OnFirstFrame() override;
    void OnFrame() override;
};
