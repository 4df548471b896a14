#pragma once

namespace engine {

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  ///< as Physics::queriesHitTriggers says
    Ignore,
    Collide,
};

}  // namespace engine
