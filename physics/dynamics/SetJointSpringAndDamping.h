#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace GV {

class GVJoint;

/// Turns a spring and a damping constant into its joint's erp and cfm every frame.
class SetJointSpringAndDamping : public engine::Behaviour {
    ENGINE_COMPONENT(SetJointSpringAndDamping, engine::Behaviour)
public:
    float spring = 1.0f;
    float damping = 1.0f;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Handle<GVJoint> joint;
    /// Set while the settings are unusable, so the warning comes once per episode.
    bool warnedAboutSettings = false;
};

}  // namespace GV
