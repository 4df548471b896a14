#pragma once
#include "engine/core/Handle.h"

namespace GV {

class GVJoint;
class GVRigidbody;

/// The bodies a joint captured its rest configuration with. Anchors and axes are only meaningful in those bodies'
/// frames: a joint whose first body is missing, that never captured, or whose second body has gone since, builds no
/// rows and reads back 0.
class GVJointCapture {
public:
    void Clear() { captured_ = false; }
    /// Records the joint's current first and second bodies as the frames of its rest configuration.
    void Set(const GVJoint& joint);
    /// True while the joint still joins the bodies it captured with.
    bool Holds(const GVJoint& joint) const;

private:
    engine::Handle<GVRigidbody> first_;
    engine::Handle<GVRigidbody> second_;
    bool hadSecond_ = false;
    bool captured_ = false;
};

}  // namespace GV
