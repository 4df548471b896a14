#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

/// A billboard: keeps its object facing the main camera found at creation.
class lookAtCam : public engine::Behaviour {
    ENGINE_COMPONENT(lookAtCam, engine::Behaviour)
public:
    lookAtCam() = default;
    lookAtCam(const lookAtCam&) = default;

    engine::Handle<engine::Transform> mytans;
    /// The main camera's transform; null when the scene had no main camera at creation.
    engine::Handle<engine::Transform> camtrans;

    void OnCreate() override;
    void OnFrame() override;
};
