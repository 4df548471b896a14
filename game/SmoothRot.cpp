#include "game/SmoothRot.h"

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SmoothRot);

void SmoothRot::OnFirstFrame() { myTran = transform(); }

// The factor is not clamped: past 100 s of game time the follow overshoots the rig's rotation.
void SmoothRot::OnFrame() {
    if (!RigTran || !myTran) return;
    float factor = 0.01f * Time::time();
    myTran->setRotation(Quaternion::SlerpUnclamped(myTran->rotation(), RigTran->rotation(), factor));
}
