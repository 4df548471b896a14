/*
 * Moves and turns the camera's object from mouse and keys once per frame. OnFrame applies the
 * mouse, then the keys, then stores the mouse position from which the next frame measures its
 * travel. OnFocus and WaitTwoFrames share two flags with it that hold back the mouse alone: the
 * keys work and the contacts are drawn regardless.
 */
#include "physics/tools/MouseCameraControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "physics/dynamics/GVEngine.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(MouseCameraControl);

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

namespace {

bool ControlHeld() { return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl); }

}  // namespace

float MouseCameraControl::TranslationSpeed() const { return ControlHeld() ? translationSpeed * 5 : translationSpeed; }

float MouseCameraControl::WheelSpeed() const { return ControlHeld() ? wheelSpeed * 5 : wheelSpeed; }

void MouseCameraControl::OnCreate() {
    if (!GetComponent<engine::Camera>()) sceneObject()->AddComponent<engine::Camera>();
}

void MouseCameraControl::OnFrame() {
    const auto* camera = GetComponent<engine::Camera>();
    if (hasFocus && !focusWasLost && camera && camera->enabled()) MouseMoves();
    KeyboardMoves();
    // Stored even in frames that ignore the mouse, so their travel is not made up later in one
    // jump.
    mousePreviousPosition = Input::mousePosition();
    if (GVEngine* world = GVEngine::Instance()) world->DrawContactGeoms();
}

// Each use of the speed properties reads them anew: Control may be pressed between two reads.
void MouseCameraControl::Pan(float dx, float dy, const Vector3& vertical) {
    engine::Transform* t = transform();
    // The minus drags the scene along with the mouse: 10 pixels to the right at 0.025 move the
    // camera 0.25 units to its left.
    t->setPosition(t->position() + t->right() * (dx * -TranslationSpeed()));
    t->setPosition(t->position() + vertical * (dy * -TranslationSpeed()));
}

void MouseCameraControl::MouseMoves() {
    engine::Transform* t = transform();
    const Vector3 delta = Input::mousePosition() - mousePreviousPosition;
    const float dx = delta.x, dy = delta.y;
    if (controlType == ControlType::DemoViewerStyle) {
        if (Input::GetMouseButton(0)) {
            const Vector3 e = t->eulerAngles();
            // The signs are the reverse of the editor style's: 40 pixels to the right at 0.25 turn
            // the yaw by -10 degrees here and by +10 there.
            t->setEulerAngles({e.x + dy * rotationSpeed, e.y - dx * rotationSpeed, e.z});
        }
        if (Input::GetMouseButton(1)) {
            Vector3 level = t->forward();
            // Dropping the height keeps mouse travel up and down from changing the camera's
            // height.
            level.y = 0;
            Pan(dx, dy, level.normalized());
        } else if (Input::GetMouseButton(2)) {
            Pan(dx, dy, Vector3::up);
        }
    } else if (controlType == ControlType::SceneEditorStyle) {
        if (Input::GetMouseButton(1)) {
            const Vector3 e = t->eulerAngles();
            t->setEulerAngles({e.x - dy * rotationSpeed, e.y + dx * rotationSpeed, e.z});
        }
        if (Input::GetMouseButton(2)) Pan(dx, dy, Vector3::up);
    }
    t->setPosition(t->position() + t->forward() * (Input::mouseScrollDelta().y * WheelSpeed()));
}

// Not normalised: two arrows together move faster.
void MouseCameraControl::KeyboardMoves() {
    Vector3 local;
    if (Input::GetKey(KeyCode::RightArrow)) local.x += 1;
    if (Input::GetKey(KeyCode::LeftArrow)) local.x -= 1;
    if (Input::GetKey(KeyCode::UpArrow)) local.z += 1;
    if (Input::GetKey(KeyCode::DownArrow)) local.z -= 1;
    float u = 0;
    if (Input::GetKey(KeyCode::PageUp)) u += 1;
    if (Input::GetKey(KeyCode::PageDown)) u -= 1;
    engine::Transform* t = transform();
    // The arrows follow the camera's own axes, tilt included, while Page Up and Page Down follow
    // the world's vertical.
    const Vector3 move = t->rotation() * local + Vector3(0, u, 0);
    t->setPosition(t->position() + move * (translationSpeedKeyboard * engine::Time::deltaTime()));
}

void MouseCameraControl::OnFocus(bool focusStatus) {
    mousePreviousPosition = Input::mousePosition();
    // Only a change from unfocused to focused starts the wait; a repeated report does not.
    if (focusStatus && !hasFocus) {
        focusWasLost = true;
        StartRoutine(WaitTwoFrames());
    }
    hasFocus = focusStatus;
}

engine::Routine MouseCameraControl::WaitTwoFrames() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    focusWasLost = false;
}

}  // namespace GV
