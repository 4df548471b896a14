#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "physics/dynamics/GVHinge2.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

class GVCollider;
class GVContact;

/// The buggy demo: a chassis on four wheel-suspension joints driven from the arrow keys. Tab switches between
/// the views, Space sets the buggy back on its wheels. The wheels' first friction direction follows their up
/// axis in the contact plane, and the suspension and motor settings are rewritten every fixed step, so editing
/// them takes effect at once.
class Buggy1 : public engine::Behaviour {
    ENGINE_COMPONENT(Buggy1, engine::Behaviour)
public:
    Buggy1() = default;
    Buggy1(const Buggy1&) = default;

    std::vector<engine::Handle<engine::Camera>> cameras;
    int cameraId = 0;
    engine::Handle<GVRigidbody> chassis;
    std::vector<engine::Handle<GVHinge2>> steeringWheels;
    std::vector<engine::Handle<GVHinge2>> drivingWheels;
    /// Drive motor speed, degrees per second.
    float maxVel = 573.0f;
    float fForward = 1.0f;
    /// With no key: a brake at speed 0.
    float fNeutral = 0.1f;
    float fReverse = 0.1f;
    /// Suspension stiffness.
    float spring = 1.0f;
    float damping = 1.0f;

    /// A contact setup handler: the contact's first friction direction becomes the direction in the contact
    /// plane closest to the wheel's up axis.
    void contactSetup(GVCollider* collider, GVContact* contact);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnFixedStep() override;
    void OnGuiPass() override;

private:
    void SwitchCamera();
    void ResetChassis();
};

}  // namespace GV
