#include "game/ExampleClass.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ExampleClass);

void ExampleClass::Start() { rb = GetComponent<Rigidbody>(); }

void ExampleClass::FixedUpdate() {
    if (!rb) return;
    Vector3 left = -transform()->right();
    rb->AddTorque(left * torque * Mathf::Min(1.0f, Input::GetAxis("Horizontal")));
}
