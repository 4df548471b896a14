#pragma once
// Internal to engine/physics: the project's physics settings, read by the world and the queries.
#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine::detail {

struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = false;
    int solverIterations = 6;
    float sleepThreshold = 0.005f;
    float contactOffset = 0.01f;
    bool queriesHitTriggers2D = false;
    bool queriesStartInColliders2D = true;
    /// Row n: the layers that layer n collides with.
    uint32_t layerCollisionMask[32];

    PhysicsSettings() {
        for (uint32_t& row : layerCollisionMask) row = ~0u;
    }

    bool LayersCollide(int a, int b) const { return (layerCollisionMask[a] >> b) & 1u; }
    static PhysicsSettings& Get();
    /// Back to the defaults (the runtime is being reset).
    static void Reset();
};

/// Adds the frame-loop hooks of the built-in physics, once: the fixed step, and the reset that drops the world
/// and restores these settings.
void EnsurePhysicsHooks();

}  // namespace engine::detail
