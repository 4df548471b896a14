/*
 * Each fixed step moves the ramp towards 1 or 0 by the elapsed time, and the torque follows it.
 */
#include "game/ClawContorl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

void ClawContorl::OnFirstFrame() {
    mytrans = transform();
    rb = GetComponent<Rigidbody>();
}

void ClawContorl::OnFixedStep() {
    float dt = Time::deltaTime();
    if (clawkey) {
        if (turn < 1.0f)
            turn += dt;
        else
            turn = 1.0f;
    } else {
        if (turn > 0.0f)
            turn -= dt;
        else
            turn = 0.0f;
    }
    // Taken anew each step, because the finger's axis turns with the finger.
    front = mytrans->TransformDirection(Vector3(-1, 0, 0));
    if (rb) rb->AddTorque(front * torque * turn);
}
