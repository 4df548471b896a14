/*
 * Keeps a body's settings in its own fields and passes them on to a Bullet body while link_.state
 * is set. Enabling hands the component to PhysicsWorld and disabling takes it out. In between,
 * most setters store a value first and then either report changed settings or mark the body dirty.
 * Velocities are read from and written to Bullet while linked, and the component's fields
 * otherwise. Calls that depend on up-to-date shape or mass data go through Built, which applies
 * pending changes before anything is read.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody);

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

namespace {

/// The built Bullet body, or null while the body is out of the simulation.
btRigidBody* Built(detail::BodyState* state) {
    if (!state) return nullptr;
    // Queued changes go in before inWorld and body are read, so callers see the effect of earlier
    // edits. A linked state may still be out of the world, which also yields null.
    PhysicsWorld::Get().ApplyPendingChanges();
    return state->inWorld ? state->body.get() : nullptr;
}

}  // namespace

// The velocities come from the accessors, not the fields, because a simulated source keeps its
// current values in Bullet. The link is not copied, so the two components never share one body.
Rigidbody::Rigidbody(const Rigidbody& source)
    : Component(source),
      mass_(source.mass_),
      drag_(source.drag_),
      angularDrag_(source.angularDrag_),
      useGravity_(source.useGravity_),
      isKinematic_(source.isKinematic_),
      constraints_(source.constraints_),
      maxAngularVelocity_(source.maxAngularVelocity_),
      sleepThreshold_(source.sleepThreshold_),
      centerOfMassSet_(source.centerOfMassSet_),
      centerOfMass_(source.centerOfMass_),
      velocity_(source.velocity()),
      angularVelocity_(source.angularVelocity()) {}

// Find can give null, so destruction also copes with a world that is not there.
Rigidbody::~Rigidbody() {
    if (link_.state)
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RemoveBody(*this);
}

void Rigidbody::OnParentChanged() {
    // Colliders between this body's old and new parents may now belong to another body.
    if (link_.state) PhysicsWorld::Get().MarkSubtreeDirty(transform());
}

void Rigidbody::setMass(float mass) {
    // The floor keeps the mass above zero, which Bullet would take to mean a static body.
    mass_ = std::max(mass, 1e-7f);
    if (link_.state) PhysicsWorld::Get().BodySettingsChanged(*link_.state);
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    if (link_.state) PhysicsWorld::Get().BodySettingsChanged(*link_.state);
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    if (link_.state) PhysicsWorld::Get().BodySettingsChanged(*link_.state);
}

void Rigidbody::setUseGravity(bool value) {
    useGravity_ = value;
    if (link_.state) PhysicsWorld::Get().BodySettingsChanged(*link_.state);
}

void Rigidbody::setIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    if (!link_.state) return;
    PhysicsWorld& world = PhysicsWorld::Get();
    // Speed left on the Bullet body from its kinematic time would otherwise carry over into
    // dynamic motion, so the body starts from rest.
    if (!value) {
        link_.state->body->setLinearVelocity(btVector3(0, 0, 0));
        link_.state->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    world.MarkBodyDirty(*link_.state);
    // Which mesh colliders a body may carry depends on it.
    world.MarkSubtreeDirty(transform());
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (link_.state) PhysicsWorld::Get().BodySettingsChanged(*link_.state);
}

// Only the rotation bits change. Clearing them from FreezeAll gives 126 & 14 = 14, which is
// FreezePosition.
void Rigidbody::setFreezeRotation(bool value) {
    setConstraints(value ? constraints_ | RigidbodyConstraints::FreezeRotation
                         : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::setMaxAngularVelocity(float value) { maxAngularVelocity_ = std::max(value, 0.0f); }

float Rigidbody::sleepThreshold() const {
    return sleepThreshold_ >= 0.0f ? sleepThreshold_ : detail::PhysicsSettings::Get().sleepThreshold;
}

void Rigidbody::setSleepThreshold(float value) {
    // Clamping at 0 keeps a set value out of the negative range that means unset: passing -1
    // stores 0 and does not bring back the project's setting.
    sleepThreshold_ = std::max(value, 0.0f);
    if (link_.state) PhysicsWorld::Get().BodySettingsChanged(*link_.state);
}

Vector3 Rigidbody::velocity() const {
    return link_.state ? FromBt(link_.state->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
    if (!link_.state) {
        velocity_ = v;
        return;
    }
    link_.state->body->setLinearVelocity(ToBt(v));
    // Bullet does not wake a sleeping body when its velocity is set, so a non-zero velocity needs
    // this call to take effect. Setting zero leaves a sleeping body asleep.
    if (v != Vector3::zero && !isKinematic_) link_.state->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return link_.state ? FromBt(link_.state->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    if (!link_.state) {
        angularVelocity_ = w;
        return;
    }
    link_.state->body->setAngularVelocity(ToBt(w));
    if (w != Vector3::zero && !isKinematic_) link_.state->body->activate(true);
}

Vector3 Rigidbody::centerOfMass() const {
    // An explicit centre wins even while simulated. With neither an explicit centre nor a built
    // body the field is returned.
    if (centerOfMassSet_ || !Built(link_.state)) return centerOfMass_;
    return FromBt(link_.state->principal.getOrigin());
}

void Rigidbody::setCenterOfMass(Vector3 localPoint) {
    centerOfMassSet_ = true;
    centerOfMass_ = localPoint;
    if (link_.state) PhysicsWorld::Get().MarkBodyDirty(*link_.state);
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    centerOfMass_ = Vector3::zero;
    if (link_.state) PhysicsWorld::Get().MarkBodyDirty(*link_.state);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* body = Built(link_.state)) return FromBt(body->getCenterOfMassPosition());
    // Without a built body the point is rotated and moved by the transform, but not scaled.
    return transform()->position() + transform()->rotation() * centerOfMass_;
}

Vector3 Rigidbody::inertiaTensor() const {
    // The state holds inertia per unit of mass, hence the multiplication below. Without a built
    // body unit inertia is assumed, so a mass of 3 gives (3, 3, 3).
    if (!Built(link_.state)) return Vector3::one * mass_;
    return link_.state->inertia * mass_;
}

Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::setPosition(Vector3 position) { transform()->setPosition(position); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::setRotation(Quaternion rotation) { transform()->setRotation(rotation); }

// Bullet takes only forces and impulses, so the two mass-independent modes are multiplied by the
// mass first. With mass 2, a VelocityChange of 5 becomes an impulse of 10, which Bullet divides by
// 2 again. Forces add up until the next step, while impulses change the velocity at once.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* body = Built(link_.state);
    if (!body || isKinematic_) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        case ForceMode::Acceleration: body->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body->applyCentralImpulse(f * mass_); break;
    }
    body->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(transform()->TransformDirection(force), mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* body = Built(link_.state);
    if (!body || isKinematic_) return;
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // An angular acceleration (or change) becomes a torque (or impulse) through the inertia.
        const btMatrix3x3& basis = body->getWorldTransform().getBasis();
        // The inertia is a plain per-axis vector only in the body's own axes, so the input is
        // turned into them, scaled and turned back. For an unrotated body with inertia (2, 1, 1),
        // an acceleration of (3, 0, 0) needs a torque of (6, 0, 0).
        t = basis * (body->getLocalInertia() * (basis.transpose() * t));
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body->applyTorque(t);
    else
        body->applyTorqueImpulse(t);
    body->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(transform()->TransformDirection(torque), mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    btRigidBody* body = Built(link_.state);
    if (!body || isKinematic_) return;
    btVector3 f = ToBt(force);
    // Bullet expects the offset from the centre of mass in world axes, not a world point. A force
    // through the centre has a zero arm and causes no turn.
    btVector3 arm = ToBt(position) - body->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: body->applyForce(f, arm); break;
        case ForceMode::Acceleration: body->applyForce(f * mass_, arm); break;
        case ForceMode::Impulse: body->applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: body->applyImpulse(f * mass_, arm); break;
    }
    body->activate(true);
}

void Rigidbody::SetDensity(float density) {
    if (!Built(link_.state)) return;
    // The volume is known only from built colliders, so the mass stays as it was for a body
    // outside the simulation or without volume.
    float volume = link_.state->volume;
    if (volume > 0.0f) setMass(density * volume);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = Built(link_.state);
    // A body outside the simulation counts as not sleeping.
    return body && !body->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Built(link_.state)) body->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* body = Built(link_.state);
    if (!body) return;
    // Velocities are cleared first so that a later WakeUp starts from rest.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(ISLAND_SLEEPING);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    btRigidBody* body = Built(link_.state);
    if (!body) return velocity_;
    // The result is the linear velocity plus the angular velocity crossed with the offset. Despite
    // the Bullet method's name, the offset is in world axes.
    return FromBt(body->getVelocityInLocalPoint(ToBt(worldPoint) - body->getCenterOfMassPosition()));
}

Vector3 Rigidbody::GetRelativePointVelocity(Vector3 relativePoint) const {
    return GetPointVelocity(transform()->TransformPoint(relativePoint));
}

}  // namespace engine
