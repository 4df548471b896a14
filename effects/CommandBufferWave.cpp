/*
 * Registers a screen-grab component that differs from its base only in settings.
 */
#include "effects/CommandBufferWave.h"

ENGINE_REGISTER_COMPONENT(CommandBufferWave);
