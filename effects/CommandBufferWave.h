#pragma once
#include "effects/ScreenGrabBuffer.h"

/// Grabs the image behind its object into "_GrabTex" (buffer "Grab screen", no depth).
class CommandBufferWave : public ScreenGrabBuffer {
    ENGINE_COMPONENT(CommandBufferWave, ScreenGrabBuffer)
public:
    CommandBufferWave() : ScreenGrabBuffer({"Grab screen", 0, "_GrabTex"}) {}
    CommandBufferWave(const CommandBufferWave&) = default;
};
