/*
 * Turns joint components into Bullet constraints and keeps them in step with the bodies they link.
 * AddJoint and MarkJointDirty only flag work; RebuildJoint later captures the joint frames if
 * needed, builds the constraint and has ApplyDrives push limits, motor and spring. Captured frames
 * outlive the constraint, so a joint remade after a body rebuild keeps its original rest pose.
 * BreakJoints turns a constraint that Bullet has disabled into a message and a destroyed
 * component.
 */
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <any>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {
namespace {

// The hinge turns about the z axis of its frames; Bullet's 6-dof indices 3, 4, 5 are the turns about x, y, z.
constexpr int kHingeAxis = 5;

Pose WorldPose(const Transform* t) { return {t->position(), t->rotation()}; }

btTransform ToBtPose(const Pose& p) { return ToBt(p.position, p.rotation); }

std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& connected, btRigidBody& own,
                                                  const btTransform& inConnected, const btTransform& inOwn);

}  // namespace

/// The joint frame: at the anchor, its z axis along the joint's axis.
void PhysicsWorld::CaptureFrames(JointState& j) {
    Joint& joint = *j.joint;
    Transform* own = joint.transform();
    Vector3 axis = joint.axis().normalized();
    // FromToRotation needs a direction to turn forward onto, so a zero axis falls back to x.
    if (axis == Vector3::zero) axis = Vector3::right;
    // A Pose carries no scale, so the scale goes into the anchor here: anchor (0.5, 0, 0) on an
    // object scaled by 2 gives a frame at (1, 0, 0).
    j.frameInOwn = {Vector3::Scale(joint.anchor(), own->lossyScale()), Quaternion::FromToRotation(Vector3::forward, axis)};
    Pose world = WorldPose(own) * j.frameInOwn;
    Rigidbody* connected = joint.connectedBody();
    if (connected) {
        Transform* other = connected->transform();
        if (joint.autoConfigureConnectedAnchor()) joint.connectedAnchor_ = other->InverseTransformPoint(world.position);
        Pose toOther = Inverse(WorldPose(other));
        // The offset from the other object's origin already contains its scale; turning it by the
        // inverse rotation gives an unscaled position. The rotation comes from the joint's world
        // frame, so the relative turn at capture becomes the rest pose.
        j.frameInConnected = {toOther.rotation * (other->TransformPoint(joint.connectedAnchor_) - other->position()),
                              (toOther * world).rotation};
    } else {
        if (joint.autoConfigureConnectedAnchor()) joint.connectedAnchor_ = world.position;
        j.frameInConnected = {joint.connectedAnchor_, world.rotation};
    }
    j.framesCaptured = true;
    // RebuildJoint compares this with the joint's current state to notice that a connected body
    // has come or gone.
    j.capturedWithBody = connected != nullptr;
}

namespace {

std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& connected, btRigidBody& own,
                                                  const btTransform& inConnected, const btTransform& inOwn) {
    if (dynamic_cast<const HingeJoint*>(&joint)) {
        // Bullet measures the turn of its first body against the second: the own body goes first.
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(own, connected, inOwn, inConnected, RO_XYZ);
        // Equal lower and upper limits lock an axis, so the two anchors are held together.
        c->setLinearLowerLimit(btVector3(0, 0, 0));
        c->setLinearUpperLimit(btVector3(0, 0, 0));
        // Bullet's soft default lets a hinge pushed by contacts overshoot its stops for several steps.
        c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, kHingeAxis);
        return c;
    }
    // Any joint that is not a hinge becomes a rigid link. The bodies are in the opposite order to
    // the hinge's, and the frames must swap with them.
    return std::make_unique<btFixedConstraint>(connected, own, inConnected, inOwn);
}

}  // namespace

void PhysicsWorld::AddJoint(Joint& joint) {
    if (joint.link_.state) return;
    auto state = std::make_unique<JointState>();
    state->joint = &joint;
    joint.link_.state = state.get();
    MarkJointDirty(*state, true);
    joints_.push_back(std::move(state));
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    JointState* j = joint.link_.state;
    if (!j) return;
    // The constraint must leave the Bullet world before its state is erased, or Bullet would keep
    // a pointer to freed memory.
    RemoveConstraint(*j);
    joint.link_.state = nullptr;
    auto it = std::find_if(joints_.begin(), joints_.end(), [j](auto& p) { return p.get() == j; });
    if (it != joints_.end()) joints_.erase(it);
}

// With `remake` the frames are captured afresh from the objects' current poses; without it only
// the constraint is rebuilt, on the frames already held.
void PhysicsWorld::MarkJointDirty(JointState& j, bool remake) {
    j.dirty = true;
    if (remake) j.framesCaptured = false;
    structureDirty_ = true;
}

void PhysicsWorld::RemoveConstraint(JointState& j) {
    if (!j.constraint) return;
    dynamics_->removeConstraint(j.constraint.get());
    j.constraint.reset();
}

// Detaches a body from its joints but keeps their captured frames, so the bodies do not take a new
// rest pose when the constraints return.
void PhysicsWorld::RemoveConstraintsOf(BodyState& b) {
    for (auto& j : joints_) {
        if (j->constraint && (j->own == &b || j->connected == &b)) {
            RemoveConstraint(*j);
            MarkJointDirty(*j, false);
        }
    }
}

// The flag is cleared first, so a joint that cannot be built yet is not retried until something
// marks it again.
void PhysicsWorld::RebuildJoint(JointState& j) {
    j.dirty = false;
    RemoveConstraint(j);
    Joint& joint = *j.joint;
    auto* ownBody = joint.GetComponent<Rigidbody>();
    BodyState* own = ownBody ? ownBody->link_.state : nullptr;
    Rigidbody* connectedBody = joint.connectedBody();
    BodyState* connected = connectedBody ? connectedBody->link_.state : nullptr;
    j.own = own;
    j.connected = connected;
    // Made later, when the bodies are in the simulation (their rebuild marks the joint).
    if (!own || !own->inWorld || own->dirty) return;
    // A connected body that exists but is not ready makes the joint wait; falling through would
    // tie it to the world instead.
    if (connectedBody && (!connected || !connected->inWorld || connected->dirty)) return;
    if (connected == own) return;
    // A connected body that is gone leaves the joint holding on to the world where it is now.
    if (j.framesCaptured && j.capturedWithBody != (connectedBody != nullptr)) j.framesCaptured = false;
    if (!j.framesCaptured) CaptureFrames(j);
    // Bullet wants frames relative to its own body frame, which `principal` places in the object's
    // frame. With principal at (0, 1, 0) unrotated, a joint frame at the object's origin becomes
    // (0, -1, 0).
    btTransform inOwn = own->principal.inverse() * ToBtPose(j.frameInOwn);
    btTransform inConnected =
        connected ? connected->principal.inverse() * ToBtPose(j.frameInConnected) : ToBtPose(j.frameInConnected);
    btRigidBody& other = connected ? *connected->body : btTypedConstraint::getFixedBody();
    j.constraint = MakeConstraint(joint, other, *own->body, inConnected, inOwn);
    // Bullet has a single impulse threshold, so the smaller limit decides. Impulse is force times
    // step: a limit of 100 at a step of 0.02 gives 2. An infinite limit leaves the constraint
    // unbreakable.
    float limit = std::fmin(joint.breakForce(), joint.breakTorque());
    if (std::isfinite(limit)) j.constraint->setBreakingImpulseThreshold(limit * Time::fixedDeltaTime());
    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    dynamics_->addConstraint(j.constraint.get(), !joint.enableCollision());
    j.ownGeneration = own->generation;
    j.connectedGeneration = connected ? connected->generation : 0;
    // A new constraint knows nothing of the hinge's settings, so they are pushed on each rebuild.
    ApplyDrives(j);
    own->body->activate(true);
    if (connected) connected->body->activate(true);
}

void PhysicsWorld::ApplyDrives(JointState& j) {
    j.drivesDirty = false;
    auto* hinge = dynamic_cast<HingeJoint*>(j.joint);
    auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
    if (!hinge || !c) return;
    constexpr float toRad = Maths::Deg2Rad;
    float lower = 1.0f, upper = -1.0f;  // lower above upper: free
    if (hinge->useLimits_) {
        // Sorting matters because a lower limit above the upper means free: 90 and -45 become -45
        // to 90 rather than no limit at all.
        lower = std::fmin(hinge->limits_.min, hinge->limits_.max) * toRad;
        upper = std::fmax(hinge->limits_.min, hinge->limits_.max) * toRad;
    }
    // The zeros for x and y, the same in both calls, lock those turns and leave z as the only one
    // the hinge can make.
    c->setAngularLowerLimit(btVector3(0, 0, lower));
    c->setAngularUpperLimit(btVector3(0, 0, upper));
    c->setBounce(kHingeAxis, hinge->limits_.bounciness);
    c->enableMotor(kHingeAxis, hinge->useMotor_);
    c->setTargetVelocity(kHingeAxis, hinge->motor_.targetVelocity * toRad);
    c->setMaxMotorForce(kHingeAxis, hinge->motor_.force);
    c->enableSpring(kHingeAxis, hinge->useSpring_);
    c->setStiffness(kHingeAxis, hinge->spring_.spring);
    c->setDamping(kHingeAxis, hinge->spring_.damper);
    c->setEquilibriumPoint(kHingeAxis, hinge->spring_.targetPosition * toRad);
    // A sleeping body would not respond to a changed motor, spring or limit.
    if (j.own) j.own->body->activate(true);
    if (j.connected) j.connected->body->activate(true);
}

void PhysicsWorld::BreakJoints() {
    for (size_t i = 0; i < joints_.size(); ++i) {
        JointState& j = *joints_[i];
        // Bullet disables a constraint whose impulse passes its threshold, so a disabled one here
        // has broken.
        if (!j.constraint || j.constraint->isEnabled()) continue;
        Joint* joint = j.joint;
        // The constraint goes before the message is sent, so handlers run with the joint already
        // released. Looping by index keeps working if a handler adds joints and the vector
        // reallocates.
        RemoveConstraint(j);
        float force = joint->breakForce();
        joint->sceneObject()->SendByName("OnJointBreak", std::any(force), SendOptions::ReceiverOptional);
        Object::Destroy(joint);
    }
}

// Wakes the body at the other end of each constraint on `b`; a joint to the world has none to
// wake.
void PhysicsWorld::WakeJointedTo(const BodyState& b) {
    for (auto& j : joints_) {
        if (!j->constraint) continue;
        if (j->connected == &b && j->own) j->own->body->activate(true);
        if (j->own == &b && j->connected) j->connected->body->activate(true);
    }
}

float PhysicsWorld::HingeAngle(const JointState& j) const {
    auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
    if (!c) return 0.0f;
    // Refreshes the frames from the bodies' present transforms; otherwise the angle would be the
    // one last computed by the solver.
    c->calculateTransforms();
    // getAngle counts only the angular axes, so z is 2 here although it is 5 in kHingeAxis.
    return c->getAngle(2) * Maths::Rad2Deg;
}

float PhysicsWorld::HingeVelocity(const JointState& j) const {
    auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
    if (!c || !j.own) return 0.0f;
    c->calculateTransforms();
    // Frame A belongs to the own body, since the hinge is built with it first; its z column is the
    // hinge axis in world space.
    btVector3 axis = c->getCalculatedTransformA().getBasis().getColumn(2);
    btVector3 w = j.own->body->getAngularVelocity();
    // Only the relative spin counts: two bodies turning together at the same rate give 0. The
    // world does not turn, so without a connected body nothing is subtracted.
    if (j.connected) w -= j.connected->body->getAngularVelocity();
    return w.dot(axis) * Maths::Rad2Deg;
}

}  // namespace engine::detail
