#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

/// A debugging aid: writes the squared speed of a rigid body to the log every frame.
class GetSpeed : public engine::MonoBehaviour {
    ENGINE_COMPONENT(GetSpeed, engine::MonoBehaviour)
public:
    GetSpeed() = default;
    GetSpeed(const GetSpeed&) = default;

    /// The latest squared speed.
    float speed = 0.0f;
    engine::Handle<engine::Rigidbody> RD;
    engine::Handle<engine::Transform> myTrans;

    void Start() override;
    void Update() override;
};
