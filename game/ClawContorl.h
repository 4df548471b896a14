#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

/// On each claw finger: a torque about the finger's own left axis that ramps up over about a second while the
/// claw is open and fades out over about a second while it is closed. The torque opens the finger; the hinge
/// the finger hangs on closes it.
class ClawContorl : public engine::Behaviour {
    ENGINE_COMPONENT(ClawContorl, engine::Behaviour)
public:
    ClawContorl() = default;
    ClawContorl(const ClawContorl&) = default;

    /// Torque magnitude at full ramp.
    float torque = 0.0f;
    /// The finger's body: the rigid body on the finger's own object.
    engine::Handle<engine::Rigidbody> rb;
    /// The ramp, 0 to 1 (it may pass 1 by less than one step for one step).
    float turn = 0.0f;
    /// The claw is open; shared by every finger, set by the claw engine.
    static inline bool clawkey = false;
    engine::Handle<engine::Transform> mytrans;
    /// World direction of the torque applied last.
    engine::Vector3 front;

    void OnFirstFrame() override;
    void OnFixedStep() override;
};
