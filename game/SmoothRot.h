#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"

/// Makes its object follow the rotation of a rig object, by a factor that grows with the game time.
class SmoothRot : public engine::MonoBehaviour {
    ENGINE_COMPONENT(SmoothRot, engine::MonoBehaviour)
public:
    SmoothRot() = default;
    SmoothRot(const SmoothRot&) = default;

    engine::Handle<engine::Transform> RigTran;
    engine::Handle<engine::Transform> myTran;

    void Start() override;
    void Update() override;
};
