#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace GV {

class GVJoint;

/// Turns a spring and a damping constant into its joint's erp and cfm every frame.
class SetJointSpringAndDamping : public engine::MonoBehaviour {
    ENGINE_COMPONENT(SetJointSpringAndDamping, engine::MonoBehaviour)
public:
    float spring = 1.0f;
    float damping = 1.0f;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Handle<GVJoint> joint;
    /// Set while the settings are unusable, so the warning comes once per episode.
    bool warnedAboutSettings = false;
};

}  // namespace GV
