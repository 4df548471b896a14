#pragma once
#include "engine/physics/Joint.h"

namespace engine {

/// Holds the body in the pose it had relative to the connected body when the joint was made.
class FixedJoint final : public Joint {
    ENGINE_RUNTIME_COMPONENT(FixedJoint, Joint)
};

}  // namespace engine
