#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Quaternion.h"
#include "physics/dynamics/GVConstraint.h"

namespace GV {

class GVRigidbody;

/// Base of every joint, contacts included. It names two bodies, links itself into both bodies' joint lists so the
/// island search finds it, registers with the world, and answers the solver: how many rows this step (getInfo1)
/// and what they are (getInfo2). The first body of every row is the body of node1_; the second, possibly absent,
/// the body of node0_.
class GVJoint : public engine::Behaviour {
    ENGINE_COMPONENT(GVJoint, engine::Behaviour)
public:
    using Constraint = GV::Constraint;
    using Info1 = GV::Info1;
    using JointFeedback = GV::JointFeedback;

    /// A link stored in a body's list: the joint and the body at the far end (possibly absent).
    struct JointNode {
        engine::Handle<GVJoint> joint;
        engine::Handle<GVRigidbody> body;
        bool operator==(const JointNode& other) const;
    };
    /// A contact's link in a body's contactNodes: the contact and the body at the far end (possibly absent). Plain
    /// pointers, as a step makes and drops thousands: both ends keep them valid, a contact removing its links when
    /// it is disabled or destroyed, a body removing the links that name it when it is disabled or destroyed.
    struct ContactNode {
        GVJoint* joint;
        GVRigidbody* body;
    };

    static constexpr float DEFAULT_ERP = 0.2f;
    static constexpr float DEFAULT_CFM = 1e-5f;
    static constexpr float DEFAULT_LIMOT_STOP_CFM = 1e-4f;

    /// Body 0 can be null.
    engine::Handle<GVRigidbody> body0;
    /// Body 1 cannot be null.
    engine::Handle<GVRigidbody> body1;
    JointNode node1_;
    JointNode node0_;
    /// Filled by the solver when set; the engine itself never sets one.
    std::shared_ptr<JointFeedback> feedback;
    /// Visited mark of the island search.
    int tag = 0;
    /// Error Reduction Parameter.
    float erp = DEFAULT_ERP;
    /// Constraint Force Mixing.
    float cfm = DEFAULT_CFM;

    /// Must write info.m on every call; 0 keeps the joint out of this step.
    virtual void getInfo1(Info1& info) = 0;
    /// Writes rows 0 .. m - 1 of the joint's segment, which arrives pre-filled (zero, unbounded, findex -1).
    virtual void getInfo2(ConstraintRows rows) = 0;
    /// Captures the rest configuration in the bodies' frames; called by the world's pending pass.
    virtual void InitAfterResetScales() = 0;

    /// The first and second body of the rows (node1_'s and node0_'s), or null.
    GVRigidbody* firstBody() const;
    GVRigidbody* secondBody() const;

    /// Rotation about `axis` of body0_ relative to body1_, past q_initial, in radians in [-pi, pi).
    float getHingeAngle(GVRigidbody* body1_, GVRigidbody* body0_, const engine::Vector3& axis,
                        const engine::Quaternion& q_initial) const;
    static float getHingeAngleFromRelativeQuat(const engine::Quaternion& qrel, const engine::Vector3& axis);

protected:
    GVJoint() = default;
    /// A copy for Instantiate is not attached until its own hooks attach it.
    GVJoint(const GVJoint& source) : engine::Behaviour(source), body0(source.body0), body1(source.body1),
        node1_(source.node1_), node0_(source.node0_), erp(source.erp), cfm(source.cfm) {}

    void OnCreate() override;
    void OnFirstFrame() override { Attach(); }
    void OnEnable() override { Attach(); }
    void OnDisable() override { Detach(); }
    void OnDestroy() override {}
    /// Registers with the world and links into both bodies, body1 as the first body.
    virtual void Attach();
    /// As Attach with body0 as the first body (the wheel joints).
    void Attach2();
    /// Three rows at 0..2 pinning anchor1 (first body's frame) to anchor0 (second body's frame, or the joint's
    /// own position without a second body).
    void setBall(ConstraintRows rows, const engine::Vector3& anchor1, const engine::Vector3& anchor0) const;
    /// Three rows at start_index.. keeping the relative rotation of the bodies at qrel.
    void setFixedOrientation(ConstraintRows rows, const engine::Quaternion& qrel, int start_index) const;

    /// True while registered and linked into the bodies.
    bool attached = false;

private:
    void Link(GVRigidbody* first, GVRigidbody* second);
    void Detach();
};

}  // namespace GV
