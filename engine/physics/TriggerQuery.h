#pragma once

namespace engine {

/// Whether a query sees trigger colliders.
enum class TriggerQuery {
    UseGlobal,  ///< as Physics::queriesHitTriggers says
    Ignore,
    Collide,
};

}  // namespace engine
