#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

/// Turns its object away from a point derived from the pointer position.
class MeboRot : public engine::Behaviour {
    ENGINE_COMPONENT(MeboRot, engine::Behaviour)
public:
    MeboRot() = default;
    MeboRot(const MeboRot&) = default;

    /// The pointer position with the fixed depth 29.06.
    engine::Vector3 mouseScreenpos;
    /// The latest look direction.
    engine::Vector3 offset;

    void OnFrame() override;
};
