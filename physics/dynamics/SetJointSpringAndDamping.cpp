/*
 * Finds the joint on its own object in the first frame, then derives that joint's erp and cfm from
 * spring, damping and the fixed step on later updates.
 */
#include "physics/dynamics/SetJointSpringAndDamping.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "physics/dynamics/GVJoint.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(SetJointSpringAndDamping);

void SetJointSpringAndDamping::OnFirstFrame() {
    joint = GetComponent<GVJoint>();
    if (!joint) engine::Log::Warning("SetJointSpringAndDamping on " + name() + " finds no GVJoint on its object");
}

void SetJointSpringAndDamping::OnFrame() {
    if (!joint) return;
    float h = engine::Time::fixedDeltaTime();
    float sum = h * spring + damping;
    // A non-positive sum would give an infinite or negative cfm: the joint keeps its settings.
    if (!(sum > 0.0f)) {
        // The negated test above also brings a NaN sum here.
        if (!warnedAboutSettings) {
            engine::Log::Warning("SetJointSpringAndDamping on " + name() +
                                 ": h * spring + damping must be positive; the joint keeps its erp and cfm");
            warnedAboutSettings = true;
        }
        return;
    }
    warnedAboutSettings = false;
    // With h = 0.02, spring = 1000 and damping = 20 the sum is 40, so cfm = 0.025 and erp = 0.5.
    joint->cfm = 1.0f / sum;
    joint->erp = h * spring / sum;
}

}  // namespace GV
