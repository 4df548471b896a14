#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"

/// Publishes the light camera's view-projection matrix as "projSH" every frame.
class PerspProject : public engine::Behaviour {
    ENGINE_COMPONENT(PerspProject, engine::Behaviour)
public:
    PerspProject() = default;
    PerspProject(const PerspProject&) = default;

    engine::Handle<engine::Camera> lightCam;

    void OnFrame() override;
};
