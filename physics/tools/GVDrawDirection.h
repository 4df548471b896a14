#pragma once
#include "engine/core/Behaviour.h"
#include "physics/dynamics/Axis.h"

namespace GV {

/// A debug line along one of the object's axes, in the axis's colour, while the world draws its physics.
class GVDrawDirection : public engine::Behaviour {
    ENGINE_COMPONENT(GVDrawDirection, engine::Behaviour)
public:
    GVDrawDirection() = default;
    GVDrawDirection(const GVDrawDirection&) = default;

    Axis axis = Axis::X;
    float size = 1.0f;

protected:
    void OnFrame() override;
};

}  // namespace GV
