/*
 * Integrates a body's pose from its velocity, gathers outside forces, builds the mass from the
 * colliders beneath it and decides when it sleeps. Forces and torques add up in facc and tacc and
 * wake the body. FixedStep reads velocities.current, moves the transform and updates the running
 * average that HandleAutoDisabling compares with the sleep thresholds. SetMass can move the
 * transform to the centre of mass, so code that relies on the origin being that centre has to run
 * after it. The world is looked up at each use, and its part is skipped when there is none.
 */
#include "physics/dynamics/GVRigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "physics/dynamics/GVCollider.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/dynamics/QuaternionExtension.h"
#include "physics/dynamics/TransformExtension.h"
#include "physics/dynamics/Vector3Extension.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVRigidbody);

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
// The single-precision value nearest to 0.8888: the default box of a body whose mass cannot be assembled.
constexpr float kFallbackMass = 0.8888f;
}  // namespace

// The mass is copied into a new record: sharing the pointer would let a change to one body's mass
// alter the other. Members not listed here, such as the contact and joint links, the gathered
// forces and the last finite state, start at their defaults.
GVRigidbody::GVRigidbody(const GVRigidbody& source)
    : engine::Behaviour(source),
      mass(std::make_shared<GVMass>(*source.mass)),
      noGravity(source.noGravity),
      velocities(source.velocities),
      autoDisable(source.autoDisable),
      linearDamping(source.linearDamping),
      massFromAttachedMassBehaviours(source.massFromAttachedMassBehaviours) {}

void GVRigidbody::AddForce(const Vector3& force) {
    facc += force;
    AutoEnable();
}

// A force off the origin also turns the body, by the lever arm crossed with the force: 3 along y
// applied 2 along x from the origin adds a torque of 6 about z.
void GVRigidbody::AddForceAtPosition(const Vector3& force, const Vector3& pos) {
    facc += force;
    tacc += Vector3::Cross(pos - transform()->position(), force);
    AutoEnable();
}

void GVRigidbody::AddRelativeForce(const Vector3& force) {
    facc += transform()->TransformVector(force);
    AutoEnable();
}

void GVRigidbody::AddTorque(const Vector3& torque) {
    tacc += torque;
    AutoEnable();
}

void GVRigidbody::AddRelativeTorque(const Vector3& torque) {
    tacc += transform()->TransformVector(torque);
    AutoEnable();
}

Vector3 GVRigidbody::GetPointVel(const Vector3& wpos) const {
    return velocities.current.linear + Vector3::Cross(velocities.current.angular, wpos - transform()->position());
}

bool GVRigidbody::IsConnectedTo(const GVRigidbody* body1) const {
    return std::any_of(jointNodes.begin(), jointNodes.end(),
                       [body1](const GVJoint::JointNode& n) { return n.body.get() == body1; });
}

// Only body0's list is searched, so the answer relies on a joint being listed at both of its ends.
bool GVRigidbody::AreConnected(const GVRigidbody* body0, const GVRigidbody* body1) {
    if (!engine::IsAlive(body0) || !engine::IsAlive(body1)) return false;
    return body0->IsConnectedTo(body1);
}

// The flag is stored first, so it takes effect even without a world to supply the layers.
void GVRigidbody::setAutoEnabled(bool value) {
    _autoEnabled = value;
    GVEngine* world = GVEngine::Instance();
    if (!world) return;
    int layer = value ? world->LAYER_DYNAMIC : world->LAYER_STATIC;
    // An object already on the right layer ends the call here, which spares the collider walk on
    // repeated wake-ups but also leaves the colliders' layers as they are.
    if (sceneObject()->layer() == layer) return;
    sceneObject()->setLayer(layer);
    for (GVCollider* c : Colliders()) c->sceneObject()->setLayer(layer);
}

void GVRigidbody::AutoEnable() {
    setAutoEnabled(true);
    autoDisable_stepsleft = autoDisable.idle_steps;
    autoDisable_timeleft = autoDisable.idle_time;
}

namespace {
// Walks depth first, a parent before its children, and takes at most one collider from each
// object.
void CollectColliders(const Transform* t, const GVRigidbody* self, std::vector<GVCollider*>& out) {
    engine::SceneObject* go = t->sceneObject();
    // A nested body owns its whole subtree, so the walk stops there; self is exempt because the
    // walk starts at its own object.
    if (go != self->sceneObject() && go->GetComponent<GVRigidbody>()) return;
    if (GVCollider* c = go->GetComponent<GVCollider>()) out.push_back(c);
    for (const Transform* child : t->children()) CollectColliders(child, self, out);
}
}  // namespace

std::vector<GVCollider*> GVRigidbody::Colliders() const {
    std::vector<GVCollider*> out;
    CollectColliders(transform(), this, out);
    return out;
}

// The instance id breaks ties between bodies of equal depth, so the order does not depend on how
// they were listed before sorting.
int GVRigidbody::CompareTo(const GVRigidbody& other) const {
    if (depthInHierarchy != other.depthInHierarchy) return depthInHierarchy < other.depthInHierarchy ? -1 : 1;
    int a = GetInstanceID(), b = other.GetInstanceID();
    return a < b ? -1 : (a > b ? 1 : 0);
}

void GVRigidbody::ClaimColliders() {
    for (GVCollider* c : Colliders()) c->SetGVRigidbody(this);
}

void GVRigidbody::OnCreate() { ClaimColliders(); }

// The depth is computed before registering, so the world receives a body that can already be
// sorted. The idle counters start full, which gives a re-enabled body its whole idle period before
// it can sleep.
void GVRigidbody::OnEnable() {
    depthInHierarchy = TransformExtension::GetDepthInHierarchy(transform());
    if (GVEngine* world = GVEngine::Instance()) world->RegisterRigidbody(this);
    autoDisable_stepsleft = autoDisable.idle_steps;
    autoDisable_timeleft = autoDisable.idle_time;
    setAutoEnabled(true);
}

void GVRigidbody::OnDisable() {
    if (GVEngine* world = GVEngine::Instance()) world->UnregisterRigidbody(this);
    UnlinkContacts();
    velocities.current.Zero();
}

// A disabled body can still be given contacts (its colliders report on); its destruction must not leave the other
// bodies' links naming it.
void GVRigidbody::OnDestroy() { UnlinkContacts(); }

// Links are held at both ends, so the other body's entries must go too, or they would keep
// pointing at this one.
void GVRigidbody::UnlinkContacts() {
    for (const auto& node : contactNodes) {
        GVRigidbody* other = node.body;
        // Erasing from this body's own list here would invalidate the loop running over it; the
        // clear below covers that case.
        if (!other || other == this) continue;
        std::erase_if(other->contactNodes, [this](const GVJoint::ContactNode& n) { return n.body == this; });
    }
    contactNodes.clear();
}

void GVRigidbody::OnChildrenChanged() {
    if (GVEngine* world = GVEngine::Instance()) world->HierarchyHasChanged();
    ClaimColliders();
}

void GVRigidbody::OnParentChanged() {
    // A new depth changes the integration order: parents must be integrated before the bodies nested in them.
    depthInHierarchy = TransformExtension::GetDepthInHierarchy(transform());
    if (GVEngine* world = GVEngine::Instance()) world->HierarchyHasChanged();
}

// Sums the parts in world axes about the body's origin, then moves the origin to the summed centre
// and sets the rotation to identity, so that body axes and world axes agree with the record. Two
// parts of mass 1 centred at x = 0 and x = 2, under a body at x = 0, give cog.x = 1: the body
// moves to x = 1 and the record shifts by -1.
void GVRigidbody::AssembleFromMassBehaviours() {
    std::vector<std::pair<GVCollider*, GVMassBehaviour*>> parts;
    for (GVCollider* c : Colliders())
        if (GVMassBehaviour* mb = c->GetComponent<GVMassBehaviour>()) parts.emplace_back(c, mb);
    // A single collider on the body's own object has its mass in the body's frame already, so the
    // transform stays untouched. The record is overwritten in place, and bodies sharing it see the
    // change.
    if (parts.size() == 1 && parts[0].first->sceneObject() == sceneObject()) {
        mass->Set(parts[0].second->mass);
        return;
    }
    // A fresh record, so bodies that shared the old one keep their mass.
    mass = std::make_shared<GVMass>();
    Transform* t = transform();
    const Vector3 origin = t->position();
    for (auto [collider, behaviour] : parts) {
        GVMass part;
        part.Set(behaviour->mass);
        // Rotation comes before translation because it turns about the reference point: in the
        // other order it would swing the offset round as well.
        part.Rotate(collider->transform()->localToWorldMatrix());
        part.Translate(collider->transform()->position() - origin);
        mass->Add(part);
    }
    // Colliders of zero total mass leave no centre to move to (0 / 0): the body stays put and gets the default box.
    const bool hasCentre = mass->mass > 0.0f && std::isfinite(mass->cog.x) && std::isfinite(mass->cog.y) &&
                           std::isfinite(mass->cog.z);
    const Vector3 centre = hasCentre ? mass->cog : Vector3{};
    // Moving the body would carry its children along, so their world poses are saved here and put
    // back below. Deeper descendants follow their own parents.
    std::vector<std::pair<Vector3, Quaternion>> childPoses;
    childPoses.reserve(t->children().size());
    for (Transform* child : t->children()) childPoses.emplace_back(child->position(), child->rotation());
    t->setRotation(Quaternion::identity);
    t->setPosition(origin + centre);
    for (size_t i = 0; i < childPoses.size(); ++i) {
        t->children()[i]->setPosition(childPoses[i].first);
        t->children()[i]->setRotation(childPoses[i].second);
    }
    // The record was taken about the old origin; this shift makes it relative to the new one and
    // brings cog to zero.
    if (hasCentre) mass->Translate(-mass->cog);
}

// The validity test looks for positive values and the call after it for finite ones, so a mass has
// to pass both.
void GVRigidbody::SetMass() {
    if (massFromAttachedMassBehaviours) AssembleFromMassBehaviours();
    if (!mass->IsValid()) mass->SetBoxTotal(kFallbackMass, Vector3::one);
    KeepFiniteState();
}

namespace {

bool Finite(float x) { return std::isfinite(x); }
bool Finite(const Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(const Quaternion& q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }
bool Finite3x3(const engine::Matrix4x4& m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!Finite(m.m[r][c])) return false;
    return true;
}

}  // namespace

void GVRigidbody::KeepFiniteState() {
    const GVMass& m = *mass;
    const bool massFinite = Finite(m.mass) && Finite(m.invMass) && Finite(m.cog) && Finite3x3(m.I) && Finite3x3(m.invI);
    if (massFinite) {
        finite_.mass.Set(m);
    } else {
        if (!finite_.mass.IsValid()) finite_.mass.SetBoxTotal(kFallbackMass, Vector3::one);
        // Writes into the existing record rather than replacing it, so bodies sharing it get the
        // restored mass too.
        mass->Set(finite_.mass);
        WarnNonFinite();
    }
    KeepFiniteMotion();
}

void GVRigidbody::KeepFiniteMotion() {
    Transform* t = transform();
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    // Position and rotation are kept or restored as a pair: one bad component brings back both, so
    // the pose is one the body really had.
    if (Finite(position) && Finite(rotation)) {
        finite_.position = position;
        finite_.rotation = rotation;
    } else {
        t->SetPositionAndRotation(finite_.position, finite_.rotation);
        WarnNonFinite();
    }
    if (Finite(velocities.current.linear) && Finite(velocities.current.angular)) {
        finite_.velocity = velocities.current;
    } else {
        velocities.current = finite_.velocity;
        // The gathered force and torque may be what spoiled the velocity, so they are dropped with
        // it.
        facc = tacc = Vector3{};
        WarnNonFinite();
    }
}

void GVRigidbody::WarnNonFinite() {
    if (warnedNonFinite_) return;
    warnedNonFinite_ = true;
    engine::Log::Warning("GVRigidbody " + name() +
                         ": a non-finite mass, position or velocity is refused; the body keeps its last finite state");
}

void GVRigidbody::FixedStep() {
    Transform* t = transform();
    // A sleeping body is put back at its start-of-step pose, undoing any movement during the step,
    // for example from a parent that was integrated first.
    if (!_autoEnabled) {
        t->SetPositionAndRotation(previousPosition, previousRotation);
        return;
    }
    const float h = engine::Time::fixedDeltaTime();
    auto& v = velocities;
    if (linearDamping != 0.0f) v.current.linear = v.current.linear * (1.0f - linearDamping);
    // Starts from the stored pose and not from the transform, which a parent's integration may
    // have moved already; otherwise that motion would be added to the body's own.
    Vector3 position = previousPosition + v.current.linear * h;
    Quaternion q = previousRotation;
    Quaternion dq = Vector3Extension::DQfromW(v.current.angular, q);
    QuaternionExtension::MultiplyAdd(q, dq, h);
    // Adding a scaled derivative takes the quaternion off unit length, and the error would grow
    // from step to step.
    QuaternionExtension::Normalize(q);
    t->SetPositionAndRotation(position, q);
    // With no samples the average is meaningless (weight 1/0), and sleeping is off for the body anyway.
    if (autoDisable.average_samples > 0) {
        // With 4 samples the weight is 0.25: an average of 1 and a current value of 0 give 0.75.
        // With 1 sample the average equals the current velocity.
        float a = 1.0f / static_cast<float>(autoDisable.average_samples);
        v.average.linear = v.average.linear * (1.0f - a) + v.current.linear * a;
        v.average.angular = v.average.angular * (1.0f - a) + v.current.angular * a;
    }
    v.average10.linear = v.average10.linear * 0.9f + v.current.linear * 0.1f;
    v.average10.angular = v.average10.angular * 0.9f + v.current.angular * 0.1f;
}

void GVRigidbody::HandleAutoDisabling() {
    // A body touching nothing and joined to nothing stays awake however slow it is, as at the top
    // of a throw.
    if ((jointNodes.empty() && contactNodes.empty()) || !autoDisable.enabled || autoDisable.average_samples == 0)
        return;
    const bool moving = velocities.average.linear.sqrMagnitude() > autoDisable.linear_average_threshold ||
                        velocities.average.angular.sqrMagnitude() > autoDisable.angular_average_threshold;
    if (moving) {
        autoDisable_stepsleft = autoDisable.idle_steps;
        autoDisable_timeleft = autoDisable.idle_time;
        return;
    }
    // Both counters must run out during unbroken stillness, since any motion refills them above.
    // With 10 idle steps and an idle time of 0, the body sleeps on the tenth still step.
    autoDisable_stepsleft -= 1;
    autoDisable_timeleft -= engine::Time::fixedDeltaTime();
    // A NaN time left compares false: not yet elapsed.
    if (autoDisable_stepsleft <= 0 && autoDisable_timeleft <= 0.0f) setAutoEnabled(false);
}

}  // namespace GV
