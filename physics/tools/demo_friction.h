#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace GV {

/// The friction demo: a 10 by 10 grid of flat cubes under weak gravity; along x each column is pushed harder,
/// along z each row is heavier, so the grid shows where friction holds and where it gives.
class demo_friction : public engine::Behaviour {
    ENGINE_COMPONENT(demo_friction, engine::Behaviour)
public:
    static constexpr float LENGTH = 0.2f;
    static constexpr float HEIGHT = 0.05f;
    static constexpr float MASS = 0.2f;
    static constexpr float FORCE = 0.05f;
    static constexpr float GRAVITY = 0.5f;
    static constexpr int N1 = 10;
    static constexpr int N2 = 10;

    demo_friction() = default;
    demo_friction(const demo_friction&) = default;

    /// Carries a GVRigidbody and a GVMassBehaviour.
    engine::Handle<engine::SceneObject> cubePrefab;
    std::array<std::array<engine::Handle<engine::SceneObject>, N2>, N1> body{};

protected:
    /// The world must exist already: this sets its gravity.
    void OnCreate() override;
    void OnFrame() override;
    void OnGuiPass() override;
};

}  // namespace GV
