#pragma once
#include "effects/ScreenGrabBuffer.h"

/// Grabs the image behind its object into "GrabTextureMebo" (buffer "waringcam", 16-bit depth).
class CommandBufferTest : public ScreenGrabBuffer {
    ENGINE_COMPONENT(CommandBufferTest, ScreenGrabBuffer)
public:
    CommandBufferTest() : ScreenGrabBuffer({"waringcam", 16, "GrabTextureMebo"}) {}
    CommandBufferTest(const CommandBufferTest&) = default;
};
