#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// A ticker: moves its element left at 40 local units a second and restarts it at `from` once it passes `to`.
class MoveRighttoleftUI : public engine::Behaviour {
    ENGINE_COMPONENT(MoveRighttoleftUI, engine::Behaviour)
public:
    MoveRighttoleftUI() = default;
    MoveRighttoleftUI(const MoveRighttoleftUI&) = default;

    engine::Handle<engine::Transform> mytrans;
    engine::Vector3 my;
    float from = 0.0f;
    float to = 0.0f;
    engine::Vector3 fff;

    void OnCreate() override;
    void OnFrame() override;
};
