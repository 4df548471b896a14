/*
 * Keeps a joint's settings and its link to the state it has in the physics world. Setters store
 * the value first, then mark that state: Remake for the joint as a whole, DrivesChanged for its
 * drives alone. Without a state they only store, and the values wait until OnEnable adds the
 * joint.
 */
#include "engine/physics/Joint.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

using detail::PhysicsWorld;

Joint::~Joint() {
    // A joint already removed has no state, and Find may give no world during teardown.
    if (link_.state)
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveJoint(*this);
}

void Joint::OnEnable() { PhysicsWorld::Get().AddJoint(*this); }

void Joint::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveJoint(*this);
}

void Joint::Remake() {
    if (link_.state) PhysicsWorld::Get().MarkJointDirty(*link_.state, true);
}

void Joint::DrivesChanged() {
    if (!link_.state) return;
    link_.state->drivesDirty = true;
    PhysicsWorld::Get().MarkJointDirty(*link_.state, false);
}

void Joint::setConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Remake();
}

void Joint::setAnchor(Vector3 anchor) {
    anchor_ = anchor;
    Remake();
}

void Joint::setAxis(Vector3 axis) {
    axis_ = axis;
    Remake();
}

void Joint::setConnectedAnchor(Vector3 anchor) {
    connectedAnchor_ = anchor;
    Remake();
}

void Joint::setAutoConfigureConnectedAnchor(bool value) {
    autoConfigureConnectedAnchor_ = value;
    Remake();
}

void Joint::setBreakForce(float force) {
    // A negative limit becomes 0.
    breakForce_ = std::max(force, 0.0f);
    Remake();
}

void Joint::setBreakTorque(float torque) {
    breakTorque_ = std::max(torque, 0.0f);
    Remake();
}

void Joint::setEnableCollision(bool value) {
    enableCollision_ = value;
    Remake();
}

}  // namespace engine
