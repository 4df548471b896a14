/*
 * Drives a buggy from the keyboard through its two-axis hinge joints. OnFirstFrame hooks
 * contactSetup onto the wheel colliders and picks the starting camera. After that OnFrame handles
 * camera changes and resets, while OnFixedStep writes motor, steering and suspension values into
 * the joints for the physics step to use.
 */
#include "physics/tools/Buggy1.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "physics/dynamics/GVCollider.h"
#include "physics/dynamics/GVContact.h"
#include "physics/tools/HelpBar.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(Buggy1);

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

void Buggy1::OnFirstFrame() {
    for (GVHinge2* joint : GetComponentsInChildren<GVHinge2>(true)) {
        GVRigidbody* wheel = joint->body1.get();
        // A joint without a wheel body and a wheel without a collider end in the same error, and
        // the remaining wheels are still hooked.
        GVCollider* collider = wheel ? wheel->GetComponent<GVCollider>() : nullptr;
        if (!collider) {
            engine::Log::Error("Buggy1: the wheel of joint " + joint->name() + " has no collider");
            continue;
        }
        collider->contactSetup.Add(this, &Buggy1::contactSetup);
    }
    // SwitchCamera indexes with cameraId unchecked, so it must be in range from here on. An empty
    // list also lands here, hence the separate empty test below.
    if (cameraId < 0 || cameraId >= static_cast<int>(cameras.size())) {
        engine::Log::Error("Buggy1: camera " + std::to_string(cameraId) + " is not among its " +
                           std::to_string(cameras.size()) + " cameras");
        cameraId = 0;
    }
    // All cameras go off first, so at most the chosen one is left on.
    for (auto& camera : cameras)
        if (camera) camera->setEnabled(false);
    if (!cameras.empty() && cameras[cameraId]) cameras[cameraId]->setEnabled(true);
}

void Buggy1::contactSetup(GVCollider* collider, GVContact* contact) {
    const Vector3 n = contact->contactGeom.normal;
    const Vector3 u = collider->transform()->up();
    // The double cross product is the part of the collider's up axis that lies in the contact
    // plane. For n = (0, 1, 0) and u = (0.8, 0.6, 0) it is (0.8, 0, 0), normalised to (1, 0, 0).
    contact->contactInfo.fdir1 = Vector3::Cross(Vector3::Cross(n, u), n).normalized();
}

void Buggy1::SwitchCamera() {
    if (cameras.empty()) return;
    if (cameras[cameraId]) cameras[cameraId]->setEnabled(false);
    // Wraps round: with three cameras, 2 is followed by 0.
    cameraId = (cameraId + 1) % static_cast<int>(cameras.size());
    if (cameras[cameraId]) cameras[cameraId]->setEnabled(true);
}

namespace {

// Level and at rest one unit up, heading kept.
void ResetChassisPose(GVRigidbody& body) {
    // Moving the body alone would let it carry on with its old linear and angular motion.
    body.velocities.Zero();
    engine::Transform* t = body.transform();
    Vector3 p = t->position();
    p.y = 1;
    t->setPosition(p);
    Vector3 heading = t->forward();
    // Dropping the vertical part removes the pitch, and the fixed up vector below removes the
    // roll.
    heading.y = 0;
    t->LookAt(p + heading.normalized(), Vector3::up);
}

}  // namespace

void Buggy1::ResetChassis() {
    if (GVRigidbody* body = chassis.get()) ResetChassisPose(*body);
}

void Buggy1::OnFrame() {
    if (Input::GetKeyDown(KeyCode::Tab)) SwitchCamera();
    // Tab acts once per press, but Space repeats the reset every frame while held, keeping the
    // chassis at height 1.
    if (Input::GetKey(KeyCode::Space)) ResetChassis();
}

void Buggy1::OnFixedStep() {
    // With neither key down the motors aim for zero speed with fNeutral as their force limit. Up
    // wins when both are held.
    float speed = 0, limit = fNeutral;
    if (Input::GetKey(KeyCode::UpArrow)) {
        speed = -maxVel;
        limit = fForward;
    } else if (Input::GetKey(KeyCode::DownArrow)) {
        speed = maxVel;
        limit = fReverse;
    }
    for (auto& joint : drivingWheels) {
        if (!joint) continue;
        joint->limot1.vel = speed;
        joint->limot1.fmax = limit;
    }
    // Both arrows together cancel out and steer straight ahead.
    float target = 0;
    if (Input::GetKey(KeyCode::LeftArrow)) target += 30;
    if (Input::GetKey(KeyCode::RightArrow)) target -= 30;
    for (auto& joint : steeringWheels) {
        if (!joint) continue;
        const float a = joint->MeasureHinge2Angle();
        // The speed follows the steering error up to a cap: with target 30, an angle of 10 gives 6
        // * 100 = 600 and an angle of 28 gives 200. It shrinks near the target, so the wheel
        // settles instead of swinging past.
        joint->limot0.vel = std::clamp(target - a, -6.0f, 6.0f) * 100;
        joint->limot0.fmax = 1;
        // The stops lie well outside the targets of 30 either way.
        joint->limot0.lostop = -60;
        joint->limot0.histop = 60;
        joint->limot0.fudge_factor = 0.1f;
    }
    // The suspension row as a spring of stiffness `spring` and a damper `damping`.
    const float h = engine::Time::fixedDeltaTime();
    // Covers all hinge joints below this object, not just the driven or steered ones, and runs
    // each step so that changed settings take effect.
    for (GVHinge2* joint : GetComponentsInChildren<GVHinge2>(true)) {
        // With h = 0.02, spring = 500 and damping = 10, erp is 10 / 20 = 0.5 and cfm is 1 / 20 =
        // 0.05.
        joint->susp_erp = h * spring / (h * spring + damping);
        joint->susp_cfm = 1 / (h * spring + damping);
    }
}

void Buggy1::OnGuiPass() {
    HelpBar::Draw("Arrows to control buggy, Tab to switch between cameras, Space to reset buggy");
}

}  // namespace GV
