/*
 * Registers the component with the engine and adds no behaviour.
 */
#include "services/RegisteredPlay.h"

ENGINE_REGISTER_COMPONENT(RegisteredPlay);
