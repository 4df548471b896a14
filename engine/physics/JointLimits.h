#pragma once

namespace engine {

/// The angle range of a hinge, in degrees within [-180, 180].
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
    /// 0: the hinge stops dead at a limit; 1: it bounces back at full speed.
    float bounciness = 0.0f;
};

}  // namespace engine
