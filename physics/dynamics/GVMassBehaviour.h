#pragma once
#include "engine/core/Behaviour.h"
#include "physics/dynamics/GVMass.h"

namespace GV {

/// Says how a collider's mass is computed and holds the result, which the collider fills when it is initialised
/// and its body sums when it assembles its mass.
class GVMassBehaviour : public engine::Behaviour {
    ENGINE_COMPONENT(GVMassBehaviour, engine::Behaviour)
public:
    enum class ComputeMode : int { ValueIsDensity = 0, ValueIsFinalMass = 1, DoNotCompute = 2 };

    ComputeMode computeMode = ComputeMode::ValueIsDensity;
    /// Density or total mass, by computeMode.
    float value = 1.0f;
    /// The collider's mass about its own object's origin, in its own axes.
    GVMass mass;

protected:
    void OnCreate() override;
};

}  // namespace GV
