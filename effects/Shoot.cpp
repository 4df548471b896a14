/*
 * Fires projectiles on a button press. The first frame looks up the camera that aims the shots;
 * after that each frame tests the button and the cooldown kept in `time` before Attack copies a
 * template, sets its spin and speed and exempts it from colliding with the shooter.
 */
#include "effects/Shoot.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Shoot);

void Shoot::OnFirstFrame() {
    if (Camera* c = GetComponentInChildren<Camera>()) camera1 = c->transform();
}

void Shoot::OnFrame() {
    if (!Input::GetButtonDown("Fire1") || !(Time::time() > time)) return;
    Attack();
    // After a shot at 3.0 s, a press counts only once the time is past 3.1 s; earlier presses are
    // dropped, not queued.
    time = Time::time() + 0.1f;
}

void Shoot::Attack() {
    if (!camera1 || projectails.empty()) return;
    Rigidbody* chosen = projectails[static_cast<size_t>(Random::Range(0, static_cast<int>(projectails.size())))];
    if (!chosen) return;
    SceneObject* copy =
        Object::Instantiate(chosen->sceneObject(), camera1->position() + camera1->forward() * 2.0f, Random::rotation());
    auto spin = [] { return static_cast<float>(Random::Range(-50, 50)); };
    Vector3 torque;
    torque.x = spin();
    torque.y = spin();
    torque.z = spin();
    Rigidbody* body = copy->GetComponent<Rigidbody>();
    Rigidbody* own = GetComponent<Rigidbody>();
    // The 15 units point along the camera's own forward axis, so they are turned into world space
    // before the shooter's velocity is added.
    Vector3 velocity = (own ? own->velocity() : Vector3::zero) + camera1->TransformDirection(Vector3(0, 0, 15));
    if (body) {
        body->AddTorque(torque);
        body->setVelocity(velocity);
    }
    Collider* shot = copy->GetComponent<Collider>();
    Collider* mine = GetComponent<Collider>();
    if (shot && mine) Physics::IgnoreCollision(shot, mine);
}
