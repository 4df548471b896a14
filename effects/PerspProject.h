#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Camera.h"

/// Publishes the light camera's view-projection matrix as "projSH" every frame.
class PerspProject : public engine::MonoBehaviour {
    ENGINE_COMPONENT(PerspProject, engine::MonoBehaviour)
public:
    PerspProject() = default;
    PerspProject(const PerspProject&) = default;

    engine::Handle<engine::Camera> lightCam;

    void Update() override;
};
