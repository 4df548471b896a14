/*
 * Links a joint into the world and its two bodies, and supplies the row builders and angle
 * measurement that concrete joints share. Link records the bodies in node1_ and node0_, and from
 * then on the row builders and Detach read those nodes rather than the public body fields. The row
 * builders turn a position or rotation error into a target speed, scaled by erp and the step rate,
 * and need a first body; without a second one the joint's own transform stands in for it.
 */
#include "physics/dynamics/GVJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

using engine::Quaternion;
using engine::Vector3;

bool GVJoint::JointNode::operator==(const JointNode& other) const {
    return joint.get() == other.joint.get() && body.get() == other.body.get();
}

GVRigidbody* GVJoint::firstBody() const { return node1_.body.get(); }
GVRigidbody* GVJoint::secondBody() const { return node0_.body.get(); }

void GVJoint::OnCreate() {
    node1_.joint = this;
    node0_.joint = this;
}

void GVJoint::Link(GVRigidbody* first, GVRigidbody* second) {
    GVEngine* world = GVEngine::Instance();
    // OnFirstFrame and OnEnable both attach, so the flag stops a second call from registering and
    // linking the joint twice.
    if (attached || (!body0 && !body1) || !world) return;
    world->RegisterJoint(this);
    node1_.body = first;
    node0_.body = second;
    // Each body's list gets the node that names the other body.
    if (second) second->jointNodes.push_back(node1_);
    if (first) first->jointNodes.push_back(node0_);
    attached = true;
}

void GVJoint::Attach() { Link(body1.get(), body0.get()); }

void GVJoint::Attach2() { Link(body0.get(), body1.get()); }

void GVJoint::Detach() {
    // Only the attached state matters: the links to undo are those recorded in the nodes at attach, whatever the
    // body fields say now, so a disabled joint never stays in the world's list.
    if (!attached) return;
    if (GVEngine* world = GVEngine::Instance()) world->UnregisterJoint(this);
    auto remove = [](GVRigidbody* body, const JointNode& node) {
        if (!body) return;
        auto it = std::find(body->jointNodes.begin(), body->jointNodes.end(), node);
        if (it != body->jointNodes.end()) body->jointNodes.erase(it);
    };
    // The nodes are crossed as in Link: the first body's list holds node0_. Passing a body its own
    // node would match nothing and leave the link behind.
    remove(node1_.body, node0_);
    remove(node0_.body, node1_);
    attached = false;
}

void GVJoint::setBall(ConstraintRows rows, const Vector3& anchor1, const Vector3& anchor0) const {
    // The share of the error to correct per second: erp 0.2 at fps 50 gives 10, so a gap of 0.01
    // asks for a speed of 0.1.
    const float k = erp * Constraint::fps;
    GVRigidbody* first = firstBody();
    GVRigidbody* second = secondBody();
    Vector3 p1 = first->transform()->position();
    Vector3 a1 = first->transform()->rotation() * anchor1;
    Vector3 error;
    if (second) {
        Vector3 a2 = second->transform()->rotation() * anchor0;
        error = a2 + second->transform()->position() - a1 - p1;
        rows[0].J2a = {0, -a2.z, a2.y};
        rows[1].J2a = {a2.z, 0, -a2.x};
        rows[2].J2a = {-a2.y, a2.x, 0};
        rows[0].J2l = {-1, 0, 0};
        rows[1].J2l = {0, -1, 0};
        rows[2].J2l = {0, 0, -1};
    } else {
        // anchor0 is unused here, and the J2 parts keep their pre-filled zeros.
        error = transform()->position() - a1 - p1;
    }
    // Row i is a1 crossed with world axis i, the speed the anchor gains along that axis as the
    // body turns; the second body's arms above carry the opposite sign.
    rows[0].J1a = {0, a1.z, -a1.y};
    rows[1].J1a = {-a1.z, 0, a1.x};
    rows[2].J1a = {a1.y, -a1.x, 0};
    for (int i = 0; i < 3; ++i) {
        rows[i].cfm = cfm;
        rows[i].J1l = {};
        rows[i].J1l[i] = 1.0f;
        rows[i].c = k * error[i];
        rows[i].lo = -GV_MAX;
        rows[i].hi = GV_MAX;
    }
}

void GVJoint::setFixedOrientation(ConstraintRows rows, const Quaternion& qrel, int start_index) const {
    const float k = erp * Constraint::fps;
    GVRigidbody* second = secondBody();
    Quaternion q1 = firstBody()->transform()->rotation();
    Quaternion q2 = second ? second->transform()->rotation() : transform()->rotation();
    // This is the identity when q2 equals q1 * qrel. What remains is expressed in the first body's
    // frame, so the next line turns it to world axes.
    Quaternion qerr = (Quaternion::Inverse(q1) * q2) * Quaternion::Inverse(qrel);
    Vector3 e = q1 * Vector3{qerr.x, qerr.y, qerr.z};
    for (int i = 0; i < 3; ++i) {
        Constraint& row = rows[start_index + i];
        row.J1a = {};
        row.J1a[i] = 1.0f;
        if (second) {
            row.J2a = {};
            row.J2a[i] = -1.0f;
        }
        // The vector part holds the sine of half the error angle, hence the factor 2: an error of
        // 0.1 radians gives about 0.05, doubled back to 0.1.
        row.c = 2.0f * k * e[i];
        row.cfm = cfm;
    }
}

float GVJoint::getHingeAngle(GVRigidbody* body1_, GVRigidbody* body0_, const Vector3& axis,
                             const Quaternion& q_initial) const {
    Quaternion q0 = body0_ ? body0_->transform()->rotation() : transform()->rotation();
    Quaternion qrel = (Quaternion::Inverse(body1_->transform()->rotation()) * q0) * Quaternion::Inverse(q_initial);
    return getHingeAngleFromRelativeQuat(qrel, axis);
}

float GVJoint::getHingeAngleFromRelativeQuat(const Quaternion& qrel, const Vector3& axis) {
    Vector3 v{qrel.x, qrel.y, qrel.z};
    float s = v.magnitude();
    // q and -q are the same rotation, so w's sign is chosen as if the vector part pointed along
    // the axis.
    float w = Vector3::Dot(v, axis) >= 0 ? qrel.w : -qrel.w;
    float theta = 2.0f * std::atan2(s, w);
    if (theta > 3.1415927f) theta -= 6.2831855f;
    // The result is negated: a quaternion turning +90 degrees about the axis gives theta pi/2 and
    // returns -pi/2. One turning -90 degrees gives 3pi/2, wraps to -pi/2 and returns pi/2.
    return -theta;
}

}  // namespace GV
