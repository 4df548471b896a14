#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "physics/dynamics/GVJoint.h"
#include "physics/dynamics/GVMass.h"

namespace GV {

class GVCollider;
class GVCollision;

/// A rigid body: the object's transform is its pose, and after mass assembly its origin is the centre of mass.
/// Registered with the world while enabled; integrates its own pose at the end of every world step.
class GVRigidbody : public engine::Behaviour {
    ENGINE_COMPONENT(GVRigidbody, engine::Behaviour)
public:
    struct Velocity {
        engine::Vector3 linear;
        /// Radians per second, world axes.
        engine::Vector3 angular;
        void Zero() { linear = angular = engine::Vector3{}; }
    };
    struct Velocities {
        Velocity current;
        /// Running average with weight 1 / average_samples, used for sleeping.
        Velocity average;
        /// Running average with weight 0.1.
        Velocity average10;
        void Zero() {
            current.Zero();
            average.Zero();
            average10.Zero();
        }
    };
    /// Sleep settings. The thresholds compare squared speeds.
    struct AutoDisable {
        /// Enable auto disabling ?
        bool enabled = true;
        /// time the body needs to be idle to auto-disable it
        float idle_time = 0.0f;
        /// steps the body needs to be idle to auto-disable it
        int idle_steps = 10;
        /// linear (squared) average velocity threshold
        float linear_average_threshold = 1e-4f;
        /// angular (squared) average velocity threshold
        float angular_average_threshold = 1e-4f;
        /// size of the average_lvel and average_avel buffers; its inverse weighs the running average
        unsigned average_samples = 1;
    };
    using CollisionEventHandler = std::function<void(GVCollision*)>;

    GVRigidbody() = default;
    /// A copy for Instantiate takes the settings and a copy of the mass record, but no links or subscribers.
    GVRigidbody(const GVRigidbody& source);

    engine::Vector3 previousPosition;
    engine::Quaternion previousRotation{0, 0, 0, 0};
    /// The body's mass about its origin in its local axes; code may share one record among bodies.
    std::shared_ptr<GVMass> mass = std::make_shared<GVMass>();
    bool noGravity = false;
    int depthInHierarchy = 0;
    Velocities velocities;
    AutoDisable autoDisable;
    float autoDisable_timeleft = 0.0f;
    int autoDisable_stepsleft = 0;
    std::vector<GVJoint::JointNode> jointNodes;
    /// Cleared by the world every step.
    std::vector<GVJoint::ContactNode> contactNodes;
    /// Fraction of the linear velocity removed at each integration.
    float linearDamping = 0.0f;
    /// Scratch of the island search and the solver.
    int tag = 0;
    engine::Vector3 facc;
    engine::Vector3 tacc;
    engine::Vector3 cforcel;
    engine::Vector3 cforcea;
    /// Get the mass from attached MassBehaviours ?
    bool massFromAttachedMassBehaviours = true;
    /// Raised once per step for every collider pair of this body that produced contacts.
    engine::Event<GVCollision*> onCollision;

    void AddForce(const engine::Vector3& force);
    void AddForceAtPosition(const engine::Vector3& force, const engine::Vector3& pos);
    void AddRelativeForce(const engine::Vector3& force);
    void AddTorque(const engine::Vector3& torque);
    void AddRelativeTorque(const engine::Vector3& torque);

    /// Velocity of the body's material point at world position wpos.
    engine::Vector3 GetPointVel(const engine::Vector3& wpos) const;
    /// Joined to body1 by a joint (contacts do not count).
    bool IsConnectedTo(const GVRigidbody* body1) const;
    static bool AreConnected(const GVRigidbody* body0, const GVRigidbody* body1);

    bool autoEnabled() const { return _autoEnabled; }
    /// Waking moves the body and its colliders to the world's Dynamic layer, sleeping to its Static layer.
    void setAutoEnabled(bool value);
    /// Wakes the body and restarts its idle counters.
    void AutoEnable();
    /// The colliders of this body: its object and descendants, skipping nested bodies' subtrees.
    std::vector<GVCollider*> Colliders() const;
    /// Sorts by depth in the hierarchy, then by instance id.
    int CompareTo(const GVRigidbody& other) const;

    /// Assembles the mass from the colliders' mass behaviours and moves the origin to the centre of mass.
    void SetMass();
    /// Integrates the pose from the start-of-step pose and the solved velocity.
    void FixedStep();
    void HandleAutoDisabling();
    /// Refuses a non-finite pose, velocity or mass, whether code wrote it or the step reached it: each goes back to
    /// its last finite value (where it never had one: the origin, at rest, the default box mass), with one warning
    /// per body. Finite values are kept as the last finite ones. The world calls it at the start of every step.
    void KeepFiniteState();
    /// The same for the pose and the velocity alone: the world calls it after integration, which leaves the mass.
    void KeepFiniteMotion();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnChildrenChanged() override;
    void OnParentChanged() override;

private:
    void AssembleFromMassBehaviours();
    void ClaimColliders();
    /// Removes this body's contact links and those of the other bodies that name it.
    void UnlinkContacts();
    void WarnNonFinite();

    bool _autoEnabled = true;
    /// The last pose, velocity and mass KeepFiniteState found finite; the origin, at rest, and no mass before.
    struct FiniteState {
        engine::Vector3 position;
        engine::Quaternion rotation;
        Velocity velocity;
        GVMass mass;
    } finite_;
    bool warnedNonFinite_ = false;
};

}  // namespace GV
