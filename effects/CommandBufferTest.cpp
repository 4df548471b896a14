/*
 * Registers a screen-grab component whose behaviour is all inherited from ScreenGrabBuffer.
 */
#include "effects/CommandBufferTest.h"

ENGINE_REGISTER_COMPONENT(CommandBufferTest);
