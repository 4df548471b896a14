/*
 * Turns the object towards the camera's current position each frame; a different main camera
 * chosen later is not picked up.
 */
#include "game/lookAtCam.h"

#include "engine/render/Camera.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(lookAtCam);

void lookAtCam::OnCreate() {
    mytans = transform();
    if (Camera* cam = Camera::main()) camtrans = cam->transform();
}

void lookAtCam::OnFrame() {
    if (mytans && camtrans) mytans->LookAt(camtrans->position(), Vector3::up);
}
