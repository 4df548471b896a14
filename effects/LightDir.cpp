/*
 * Follows a transform's forward axis every frame but hands it to the shaders only when a wrapping
 * counter reaches 90.
 */
#include "effects/LightDir.h"

#include "engine/render/Shader.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(LightDir);

void LightDir::OnCreate() {
    if (CoolGau) CoolGau->setEnabled(true);
    if (!ligtrans) return;
    dir = Vector4(ligtrans->forward());
    Shader::SetGlobalVector("lightdir", dir);
}

void LightDir::OnFrame() {
    if (!ligtrans) return;
    dir = Vector4(ligtrans->forward().normalized());
    time = (time + 1) % 100;
    // Counting from 0, this is the 90th frame, then the 190th.
    if (time == 90) Shader::SetGlobalVector("lightdir", dir);
}
