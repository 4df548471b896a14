#pragma once
#include <vector>

#include "engine/math/Maths.h"
#include "engine/math/Vector2.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

/// Queries against the 2D colliders (BoxCollider2D, CircleCollider2D) of active objects.
class Physics2D {
public:
    static constexpr int DefaultRaycastLayers = ~(1 << 2);
    static constexpr int AllLayers = ~0;

    /// Whether ray casts see trigger colliders (default false).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool value);
    /// Whether a ray that starts inside a collider hits it, at its origin (default true).
    static bool queriesStartInColliders();
    static void setQueriesStartInColliders(bool value);

    /// The nearest hit along the ray within `distance`; ties go to the collider enabled first.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Maths::Infinity,
                                int layerMask = DefaultRaycastLayers);
    /// Every hit, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Maths::Infinity,
                                                int layerMask = DefaultRaycastLayers);
};

}  // namespace engine
