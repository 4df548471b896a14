#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"

namespace GV {

/// Spins its body with a constant torque in the body's own axes, added every frame.
class testrbody : public engine::MonoBehaviour {
    ENGINE_COMPONENT(testrbody, engine::MonoBehaviour)
public:
    testrbody() = default;
    testrbody(const testrbody&) = default;

    engine::Vector3 torque;

protected:
    void Update() override;
};

}  // namespace GV
