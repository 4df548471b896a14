/*
 * Turns its rigid body from the horizontal axis on each fixed step.
 */
#include "game/ExampleClass.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Maths.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ExampleClass);

void ExampleClass::OnFirstFrame() { rb = GetComponent<Rigidbody>(); }

void ExampleClass::OnFixedStep() {
    if (!rb) return;
    Vector3 left = -transform()->right();
    // Only the upper side is capped; negative input passes unchanged and reverses the torque.
    rb->AddTorque(left * torque * Maths::Min(1.0f, Input::GetAxis("Horizontal")));
}
