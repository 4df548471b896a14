#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace GV {

/// A debug cross at the object's position while the world draws its physics.
class GVDrawPosition : public engine::Behaviour {
    ENGINE_COMPONENT(GVDrawPosition, engine::Behaviour)
public:
    GVDrawPosition() = default;
    GVDrawPosition(const GVDrawPosition&) = default;

    /// Half-length of the cross's arms.
    float size = 0.1f;
    engine::Color color = engine::Color::white;

protected:
    void OnFrame() override;
};

}  // namespace GV
