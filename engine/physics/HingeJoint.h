#pragma once
#include "engine/physics/Joint.h"
#include "engine/physics/JointLimits.h"
#include "engine/physics/JointMotor.h"
#include "engine/physics/JointSpring.h"

namespace engine {

/// Lets the body turn about `axis` through `anchor` relative to the connected body. The angle is that turn in
/// degrees, 0 where the joint was made, positive for a turn by Quaternion::AngleAxis(+angle, axis).
class HingeJoint final : public Joint {
    ENGINE_RUNTIME_COMPONENT(HingeJoint, Joint)
public:
    bool useLimits() const { return useLimits_; }
    void setUseLimits(bool value);
    JointLimits limits() const { return limits_; }
    void setLimits(JointLimits limits);
    bool useSpring() const { return useSpring_; }
    void setUseSpring(bool value);
    JointSpring spring() const { return spring_; }
    void setSpring(JointSpring spring);
    bool useMotor() const { return useMotor_; }
    void setUseMotor(bool value);
    JointMotor motor() const { return motor_; }
    void setMotor(JointMotor motor);

    /// Degrees, in [-180, 180].
    float angle() const;
    /// Degrees per second.
    float velocity() const;

private:
    friend class detail::PhysicsWorld;
    bool useLimits_ = false;
    JointLimits limits_;
    bool useSpring_ = false;
    JointSpring spring_;
    bool useMotor_ = false;
    JointMotor motor_;
};

}  // namespace engine
