#include "engine/render/Light.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light);

}  // namespace engine
