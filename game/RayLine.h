#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "game/GifSet.h"

/// An aiming line from an object on the claw along its forward axis: up to the first prize-layer object within
/// 30 units, whose prize it highlights, or 20 units long when there is none.
class RayLine : public engine::Behaviour {
    ENGINE_COMPONENT(RayLine, engine::Behaviour)
public:
    RayLine() = default;
    RayLine(const RayLine&) = default;

    engine::RaycastHit hit;
    /// The prize found last, or none.
    engine::Handle<GifSet> TDS;
    /// Two positions: this object, and the hit or the line's end.
    engine::Handle<engine::LineRenderer> LR;
    engine::Vector3 fwd;
    engine::Ray ray;
    engine::Handle<engine::Transform> mytrans;

    void OnCreate() override;
    void OnFrame() override;
};
