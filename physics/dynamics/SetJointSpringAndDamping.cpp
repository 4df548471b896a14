#include "physics/dynamics/SetJointSpringAndDamping.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "physics/dynamics/GVJoint.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(SetJointSpringAndDamping);

void SetJointSpringAndDamping::Start() { joint = GetComponent<GVJoint>(); }

void SetJointSpringAndDamping::Update() {
    // Without a joint on its object there is nothing to drive.
    if (!joint) return;
    float h = engine::Time::fixedDeltaTime();
    joint->cfm = 1.0f / (h * spring + damping);
    joint->erp = h * spring / (h * spring + damping);
}

}  // namespace GV
