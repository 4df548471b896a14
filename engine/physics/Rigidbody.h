#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

/// Puts its object under the built-in physics. The body's shape is every enabled, non-trigger collider on its
/// object and on descendants that have no body of their own (a compound); triggers there move with it. Without
/// colliders it still falls, with unit inertia.
///
/// The transform and the body stay in step: after each fixed step a moving body writes its pose to the
/// transform; a pose written to the transform of a dynamic body teleports it (keeping its velocity), and one
/// written to the transform of a kinematic body is the target it moves to during the next step, so that what
/// rests on it or is jointed to it follows. Deactivating the object takes the body out of the simulation;
/// activating it puts it back at the transform, at rest.
class Rigidbody final : public Component {
    ENGINE_RUNTIME_COMPONENT(Rigidbody, Component)
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& source);
    ~Rigidbody() override;

    /// Kilograms; at least 1e-7 (default 1).
    float mass() const { return mass_; }
    void setMass(float mass);
    /// Linear damping per second (default 0): velocity decays as exp(-drag t).
    float drag() const { return drag_; }
    void setDrag(float drag);
    /// Angular damping per second (default 0.05).
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool value);
    /// A kinematic body is moved by its transform only: forces, gravity and contacts do not move it, but it
    /// pushes dynamic bodies.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints::FreezeRotation); }
    void setFreezeRotation(bool value);
    /// Radians per second (default 7).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float value);
    /// Mass-normalised kinetic energy below which the body may fall asleep (default Physics::sleepThreshold).
    float sleepThreshold() const;
    void setSleepThreshold(float value);

    /// World velocity of the centre of mass.
    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    /// World angular velocity, radians per second.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 w);
    /// In the object's frame; computed from the colliders unless set.
    Vector3 centerOfMass() const;
    void setCenterOfMass(Vector3 localPoint);
    /// Goes back to the centre computed from the colliders.
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    /// Principal moments of inertia (kg·m²).
    Vector3 inertiaTensor() const;

    /// The body's pose: its transform's world pose.
    Vector3 position() const;
    void setPosition(Vector3 position);
    Quaternion rotation() const;
    void setRotation(Quaternion rotation);
    /// Moves the body during the next fixed step (a kinematic target); for a dynamic body it is a teleport.
    void MovePosition(Vector3 position) { setPosition(position); }
    void MoveRotation(Quaternion rotation) { setRotation(rotation); }

    /// Each of these wakes the body; a kinematic body ignores them.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// `force` in the object's local axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// World torque; for Acceleration and VelocityChange the vector is an angular acceleration or change.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// A world force applied at a world point: it also turns the body.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    /// Sets the mass from the volume of the body's colliders: mass = density × volume.
    void SetDensity(float density);

    bool IsSleeping() const;
    void WakeUp();
    /// Puts the body to sleep at once, with zero velocity.
    void Sleep();
    /// World velocity of a world point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    /// The same for a point in the object's local space.
    Vector3 GetRelativePointVelocity(Vector3 relativePoint) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

private:
    friend class detail::PhysicsWorld;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 7.0f;
    float sleepThreshold_ = -1.0f;  ///< negative until set: the project's setting applies
    bool centerOfMassSet_ = false;
    Vector3 centerOfMass_;
    // Held while the body is out of the simulation.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    detail::PhysicsLink<detail::BodyState> link_;
};

}  // namespace engine
