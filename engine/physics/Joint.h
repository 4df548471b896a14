#pragma once
#include <limits>
#include <tuple>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/Rigidbody.h"

namespace engine {


/// Base of the joints between the body on this object and `connectedBody` (or a fixed point of the world when
/// there is none). Frames are captured when the joint is made, from the poses the bodies have then: the joint
/// holds them in that relation. Changing a setting remakes the joint from the current poses.
class Joint : public Component {
    ENGINE_COMPONENT(Joint, Component)
public:
    using RequiredComponents = std::tuple<Rigidbody>;
    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody* body);
    /// In the object's local space (scaled with it).
    Vector3 anchor() const { return anchor_; }
    void setAnchor(Vector3 anchor);
    /// In the object's local space.
    Vector3 axis() const { return axis_; }
    void setAxis(Vector3 axis);
    /// In the connected body's local space (world space without one); computed from `anchor` when the joint is
    /// made while `autoConfigureConnectedAnchor` is on (the default).
    Vector3 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vector3 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool value);
    /// A joint whose force (or torque) exceeds this breaks: it is destroyed after the step. Default: infinite.
    float breakForce() const { return breakForce_; }
    void setBreakForce(float force);
    float breakTorque() const { return breakTorque_; }
    void setBreakTorque(float torque);
    /// Whether the two jointed bodies collide with each other (default false).
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool value);

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint() = default;
    Joint(const Joint& source) = default;
    /// For subclasses: the joint must be made again.
    void Remake();
    /// For subclasses: a drive setting (limits, spring, motor) changed.
    void DrivesChanged();
    /// Null while the joint is out of the simulation.
    detail::JointState* physicsState() const { return link_.state; }

private:
    friend class detail::PhysicsWorld;
    Handle<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 axis_{1, 0, 0};
    Vector3 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = true;
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    bool enableCollision_ = false;
    detail::PhysicsLink<detail::JointState> link_;
};

}  // namespace engine
