/*
 * Registers the LensFlare component, whose data and defaults are in the header.
 */
#include "engine/render/LensFlare.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LensFlare);

}  // namespace engine
