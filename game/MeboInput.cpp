/*
 * Moves the object it sits on around Target from touch input. Each frame the touches first change
 * two stored angles or the distance, and the whole pose is then rebuilt from those values, so a
 * position or rotation set elsewhere on this transform is overwritten. The starting angles are
 * read once from the target.
 */
#include "game/MeboInput.h"

#include "engine/input/Input.h"
#include "engine/math/Maths.h"
#include "engine/math/Quaternion.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(MeboInput);

float MeboInput::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return Maths::Clamp(angle, min, max);
}

void MeboInput::OnFirstFrame() {
    Input::multiTouchEnabled = true;
    if (!Target) return;
    Vector3 euler = Target->eulerAngles();
    mX = euler.x;
    mY = euler.y;
}

void MeboInput::OnFrame() {
    if (!Target) return;
    int touches = Input::touchCount();
    if (touches == 1 && Input::GetTouch(0).phase == TouchPhase::Moved) Turn();
    if (touches > 1 && (Input::GetTouch(0).phase == TouchPhase::Moved || Input::GetTouch(1).phase == TouchPhase::Moved))
        Zoom();
    Quaternion rotation = Quaternion::Euler(mY, mX, 0.0f);
    transform()->setRotation(rotation);
    // The offset lies straight behind the rotated view, so Target stays centred at Distance
    // whatever the angles.
    transform()->setPosition(rotation * Vector3(0.0f, 0.0f, -Distance) + Target->position());
}

void MeboInput::Turn() {
    mX += Input::GetAxis("Mouse X") * SpeedX * 0.02f;
    mY -= Input::GetAxis("Mouse Y") * SpeedY * 0.02f;
    mY = ClampAngle(mY, MinLimitY, MaxLimitY);
}

// One step per frame with movement, whatever the amount; a spread that did not grow counts as a pinch.
void MeboInput::Zoom() {
    Vector2 d = Input::GetTouch(1).position - Input::GetTouch(0).position;
    Distance += d.sqrMagnitude() > mPos.sqrMagnitude() ? -ZoomSpeed : ZoomSpeed;
    // With the defaults, a spread that grows takes 2.0 to 1.85, and about ten such steps reach
    // 0.5.
    Distance = Maths::Clamp(Distance, MinDistance, MaxDistance);
    mPos = d;
}
