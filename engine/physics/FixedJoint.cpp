/*
 * Registers FixedJoint as a component; it adds no settings to Joint.
 */
#include "engine/physics/FixedJoint.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(FixedJoint);

}  // namespace engine
