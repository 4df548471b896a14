#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

/// Makes its object follow the rotation of a rig object, by a factor that grows with the game time.
class SmoothRot : public engine::Behaviour {
    ENGINE_COMPONENT(SmoothRot, engine::Behaviour)
public:
    SmoothRot() = default;
    SmoothRot(const SmoothRot&) = default;

    engine::Handle<engine::Transform> RigTran;
    engine::Handle<engine::Transform> myTran;

    void OnFirstFrame() override;
    void OnFrame() override;
};
