#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

/// The chain demo: spheres on a diagonal joined by ball joints, the last one shaken up and down by an oscillating
/// force every fixed step.
class demo_chain : public engine::Behaviour {
    ENGINE_COMPONENT(demo_chain, engine::Behaviour)
public:
    static constexpr float SIDE = 0.2f;
    static constexpr float MASS = 1.0f;
    static constexpr float RADIUS = 0.1732f;

    demo_chain() = default;
    demo_chain(const demo_chain&) = default;

    /// Carries a GVRigidbody.
    engine::Handle<engine::SceneObject> spherePrefab;
    int numSpheres = 10;
    std::vector<engine::Handle<GVRigidbody>> rigidBodies;
    /// Seconds of forcing so far.
    float angle = 0.0f;

protected:
    void OnFirstFrame() override;
    void OnFixedStep() override;
};

}  // namespace GV
