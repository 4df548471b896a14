/*
 * Feeds `torque` to the GVRigidbody on the same object, doing nothing when there is none.
 */
#include "physics/tools/testrbody.h"

#include "engine/core/SceneObject.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(testrbody);

void testrbody::OnFrame() {
    if (auto* body = GetComponent<GVRigidbody>()) body->AddRelativeTorque(torque);
}

}  // namespace GV
