/*
 * Turns its object toward the buggy each frame, unless none is set.
 */
#include "physics/tools/FollowBuggy.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(FollowBuggy);

void FollowBuggy::OnFrame() {
    if (engine::Transform* target = buggy.get()) transform()->LookAt(target, engine::Vector3::up);
}

}  // namespace GV
