/*
 * Each frame turns the body and camera, applies vertical motion, applies walking, and then picks
 * the pace. Vertical and horizontal motion reach the character controller as two separate moves.
 * Yaw turns the whole object, which also turns the walking direction, while pitch turns only the
 * camera.
 */
#include "game/PlayerController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Maths.h"
#include "engine/render/Camera.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(PlayerController);

namespace {

void SetCursor(bool locked) {
    Input::cursor.lockState = locked ? CursorLockMode::Locked : CursorLockMode::None;
    Input::cursor.visible = !locked;
}

}  // namespace

void PlayerController::DeclareMethods(MethodTable<PlayerController>& methods) {
    methods.Add("UpdateCursorLock", &PlayerController::UpdateCursorLock);
}

void PlayerController::OnFirstFrame() {
    Input::cursor.visible = false;
    controller = GetComponent<CharacterController>();
    if (auto* cam = GetComponentInChildren<Camera>()) myCamera = cam->transform();
    nspeed = speed;
}

void PlayerController::OnFrame() {
    Look();
    Jump();
    Walk();
    // The pace is chosen after walking, so pressing Shift changes the speed from the next frame
    // on.
    ChoosePace();
}

void PlayerController::Look() {
    if (!myCamera) return;
    // Yaw starts from the object's present angle, so turns made elsewhere are kept. Pitch builds
    // up in rotationY, which must stay within its limits: at 68, an input of 1 with sensitivity 5
    // gives 73, cut to 70.
    rotationX = transform()->localEulerAngles().y + Input::GetAxis("Mouse X") * sensitivity;
    rotationY = Maths::Clamp(rotationY + Input::GetAxis("Mouse Y") * sensitivity, minimumY, maximumY);
    transform()->setLocalEulerAngles(Vector3(0.0f, rotationX, 0.0f));
    myCamera->setLocalEulerAngles(Vector3(-rotationY, 0.0f, 0.0f));
    if (lockCursor) UpdateCursorLock();
}

// There is no ground test: the downward speed keeps growing while the walker rests on the ground, until the
// next jump resets it.
void PlayerController::Jump() {
    if (Input::GetButtonDown("Jump") || Input::GetMouseButtonDown(1)) moveDirection.y = power;
    // Frame time enters twice, once for the change of speed and once for the distance. A jump at 8
    // with gravity 10 and a frame of 0.02 s leaves a speed of 7.8 and a rise of 0.156.
    moveDirection.y -= gravity * Time::deltaTime();
    if (controller) controller->Move(moveDirection * Time::deltaTime());
}

void PlayerController::Walk() {
    Vector3 local(Input::GetAxisRaw("Horizontal"), 0.0f, Input::GetAxisRaw("Vertical"));
    movement = transform()->TransformDirection(local) * speed;
    if (controller) controller->Move(movement * Time::deltaTime());
}

void PlayerController::ChoosePace() {
    bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    // Shift inverts the normal pace: with run set it gives stepSpeed, with run clear it gives
    // runSpeed.
    bool fast = run != shift;
    speed = fast ? runSpeed : stepSpeed;
}

void PlayerController::UpdateCursorLock() {
    if (lockCursor) InternalLockUpdate();
}

void PlayerController::InternalLockUpdate() {
    // Escape is tested first and returns, so a mouse release in the same frame does not lock the
    // cursor again.
    if (Input::GetKeyUp(KeyCode::Escape)) {
        m_cursorIsLocked = false;
        SetCursor(false);
        return;
    }
    if (Input::GetMouseButtonUp(0) || Input::GetMouseButtonUp(1)) m_cursorIsLocked = true;
    SetCursor(m_cursorIsLocked);
}
