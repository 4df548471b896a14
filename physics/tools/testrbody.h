#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace GV {

/// Spins its body with a constant torque in the body's own axes, added every frame.
class testrbody : public engine::Behaviour {
    ENGINE_COMPONENT(testrbody, engine::Behaviour)
public:
    testrbody() = default;
    testrbody(const testrbody&) = default;

    engine::Vector3 torque;

protected:
    void OnFrame() override;
};

}  // namespace GV
