/*
 * Stores the joint object's position in each body's frame, then reports three rows while that
 * capture holds and fills them from the two anchors.
 */
#include "physics/dynamics/GVBall.h"

#include "engine/core/Transform.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVBall);

void GVBall::InitAfterResetScales() {
    // Cleared before the early return, so a joint without a first body keeps no earlier capture.
    capture_.Clear();
    GVRigidbody* first = firstBody();
    if (!first) return;
    const engine::Vector3 pj = transform()->position();
    anchor1_ = first->transform()->InverseTransformPoint(pj);
    GVRigidbody* second = secondBody();
    anchor0_ = second ? second->transform()->InverseTransformPoint(pj) : pj;
    capture_.Set(*this);
}

void GVBall::getInfo1(Info1& info) { info.m = capture_.Holds(*this) ? 3 : 0; }

void GVBall::getInfo2(ConstraintRows rows) { setBall(rows, anchor1_, anchor0_); }

}  // namespace GV
