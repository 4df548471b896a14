/*
 * Stores a hinge's limits, spring and motor, and reads its angle and speed from the physics world.
 * Each setter stores its value before DrivesChanged marks the live joint's drives for an update,
 * without asking for a remake.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(HingeJoint);

void HingeJoint::setUseLimits(bool value) {
    useLimits_ = value;
    DrivesChanged();
}

void HingeJoint::setLimits(JointLimits limits) {
    limits_ = limits;
    DrivesChanged();
}

void HingeJoint::setUseSpring(bool value) {
    useSpring_ = value;
    DrivesChanged();
}

void HingeJoint::setSpring(JointSpring spring) {
    spring_ = spring;
    DrivesChanged();
}

void HingeJoint::setUseMotor(bool value) {
    useMotor_ = value;
    DrivesChanged();
}

void HingeJoint::setMotor(JointMotor motor) {
    motor_ = motor;
    DrivesChanged();
}

float HingeJoint::angle() const {
    if (!physicsState()) return 0.0f;
    detail::PhysicsWorld& world = detail::PhysicsWorld::Get();
    world.ApplyPendingChanges();
    // The state is tested again because applying the pending changes may have taken the joint out
    // of the simulation.
    return physicsState() ? world.HingeAngle(*physicsState()) : 0.0f;
}

float HingeJoint::velocity() const {
    if (!physicsState()) return 0.0f;
    detail::PhysicsWorld& world = detail::PhysicsWorld::Get();
    world.ApplyPendingChanges();
    return physicsState() ? world.HingeVelocity(*physicsState()) : 0.0f;
}

}  // namespace engine
