/*
 * Multiplies projection by world-to-camera, so a world point reaches camera space before it is
 * projected.
 */
#include "effects/PerspProject.h"

#include "engine/render/Shader.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(PerspProject);

void PerspProject::OnFrame() {
    if (!lightCam) return;
    Shader::SetGlobalMatrix("projSH", lightCam->projectionMatrix() * lightCam->worldToCameraMatrix());
}
