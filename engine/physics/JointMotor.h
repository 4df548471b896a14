#pragma once

namespace engine {

/// A hinge motor driving the hinge speed toward `targetVelocity` with at most `force` of torque.
struct JointMotor {
    /// Degrees per second.
    float targetVelocity = 0.0f;
    /// The largest torque the motor uses (N·m).
    float force = 0.0f;
};

}  // namespace engine
