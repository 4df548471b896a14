/*
 * Registers the circle component, whose radius is a field without a setter.
 */
#include "engine/physics/CircleCollider2D.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CircleCollider2D);

}  // namespace engine
