/*
 * Remembers which bodies a joint's rest frame belongs to, and compares them with the joint's
 * present bodies.
 */
#include "physics/dynamics/GVJointCapture.h"

#include "physics/dynamics/GVJoint.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

void GVJointCapture::Set(const GVJoint& joint) {
    first_ = joint.firstBody();
    second_ = joint.secondBody();
    // Kept apart from the handle, so that a second body that has since gone differs from one that
    // never existed.
    hadSecond_ = second_.get() != nullptr;
    captured_ = first_.get() != nullptr;
}

bool GVJointCapture::Holds(const GVJoint& joint) const {
    if (!captured_) return false;
    GVRigidbody* first = first_.get();
    if (!first || first != joint.firstBody()) return false;
    GVRigidbody* second = joint.secondBody();
    return hadSecond_ ? (second && second == second_.get()) : second == nullptr;
}

}  // namespace GV
