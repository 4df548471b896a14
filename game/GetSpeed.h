#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

/// A debugging aid: writes the squared speed of a rigid body to the log every frame.
class GetSpeed : public engine::Behaviour {
    ENGINE_COMPONENT(GetSpeed, engine::Behaviour)
public:
    GetSpeed() = default;
    GetSpeed(const GetSpeed&) = default;

    /// The latest squared speed.
    float speed = 0.0f;
    engine::Handle<engine::Rigidbody> RD;
    engine::Handle<engine::Transform> myTrans;

    void OnFirstFrame() override;
    void OnFrame() override;
};
