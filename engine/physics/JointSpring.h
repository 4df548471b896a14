#pragma once

namespace engine {

/// A hinge spring pulling toward `targetPosition`.
struct JointSpring {
    /// Torque per radian away from the target (N·m/rad).
    float spring = 0.0f;
    /// Torque per radian per second of hinge speed (N·m·s/rad).
    float damper = 0.0f;
    /// Degrees.
    float targetPosition = 0.0f;
};

}  // namespace engine
