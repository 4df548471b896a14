#pragma once

namespace engine {

/// How AddForce and its relatives read their vector.
enum class ForceMode {
    Force,           ///< a continuous force (N), applied over the next fixed step, mass taken into account
    Acceleration,    ///< a continuous acceleration (m/s²), mass ignored
    Impulse,         ///< an instant impulse (N·s), mass taken into account
    VelocityChange,  ///< an instant change of velocity (m/s), mass ignored
};

}  // namespace engine
