/*
 * Each frame the saved pose, if there is one, is loaded into the transform, turned and moved by
 * the pad, then written back, so the asset overrides changes made to the transform elsewhere.
 * Pausing and contact drawing come last because they need a physics world, while the camera works
 * without one.
 */
#include "physics/tools/CameraControl.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "physics/dynamics/GVEngine.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(CameraControl);

using engine::Input;
using engine::Vector3;

void CameraControl::OnFrame() {
    engine::Transform* t = transform();
    if (cameraSavePosRot) {
        t->setPosition(cameraSavePosRot->position);
        t->setEulerAngles(cameraSavePosRot->eulerAngles);
    }
    // A long frame barely shifts the speed: from 0.01, a frame of 0.11 gives 0.0099 + 0.0011 =
    // 0.011.
    smoothDeltaTime = 0.99f * smoothDeltaTime + 0.01f * engine::Time::unscaledDeltaTime();
    t->setEulerAngles(t->eulerAngles() +
                      Vector3(Input::GetAxis("R_Y"), Input::GetAxis("R_X"), 0) * (velRotPad * smoothDeltaTime));
    const Vector3 move = t->right() * Input::GetAxis("L_X") +
                         Vector3::up * (Input::GetAxis("LTrigger") - Input::GetAxis("RTrigger")) +
                         t->forward() * -Input::GetAxis("L_Y");
    t->setPosition(t->position() + move * (velLinPad * smoothDeltaTime));
    if (cameraSavePosRot) {
        cameraSavePosRot->position = t->position();
        cameraSavePosRot->eulerAngles = t->eulerAngles();
    }
    GVEngine* world = GVEngine::Instance();
    if (!world) return;
    if (Input::GetButtonDown("Start")) world->setEnabled(!world->enabled());
    world->DrawContactGeoms();
}

}  // namespace GV
