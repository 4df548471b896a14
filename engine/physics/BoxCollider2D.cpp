/*
 * Registers the rectangle component, whose size is a plain public field.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider2D);

}  // namespace engine
