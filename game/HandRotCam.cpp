/*
 * Turns the view by swipe and lets it glide on. OnFrame starts a swipe at the press, calls Drag
 * while the pointer is held, and on release sets the glide speed from the last swipe fraction.
 * Drag and glide both add to savemove and pass through ApplyTurn, which keeps the limits and the
 * detent; reduce is the shared glide weight, and zeroing it ends the glide.
 */
#include "game/HandRotCam.h"

#include "engine/core/Prefs.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Maths.h"
#include "engine/math/Quaternion.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(HandRotCam);

namespace {

constexpr const char* kCamSpeed = "camspeed";
// A stored speed at or below this is taken as unset and replaced by the scene's speed.
constexpr float kLowestStoredSpeed = 40.0f;

bool FirstTouchIs(TouchPhase phase) { return Input::touchCount() > 0 && Input::GetTouch(0).phase == phase; }

}  // namespace

void HandRotCam::DeclareMethods(MethodTable<HandRotCam>& methods) {
    methods.Add("SetSliderValue", &HandRotCam::SetSliderValue);
}

void HandRotCam::OnCreate() {
    MyTrans = transform();
    if (!SpeedSlider) return;
    float stored = Prefs::GetFloat(kCamSpeed, 0.0f);
    if (stored > kLowestStoredSpeed) {
        SpeedSlider->setValue(stored);
        normalspeed = SpeedSlider->value();
    } else {
        Prefs::SetFloat(kCamSpeed, normalspeed);
        SpeedSlider->setValue(normalspeed);
    }
    // Attached after the initial setValue, so restoring the speed does not run SetSliderValue.
    SpeedSlider->onValueChanged.Add(this, &HandRotCam::SetSliderValue);
}

void HandRotCam::OnFirstFrame() {
    previousPosition = Input::mousePosition();
    reduce = backspeed;
    midkey = false;
}

void HandRotCam::SetSliderValue(float value) {
    normalspeed = value;
    Prefs::SetFloat(kCamSpeed, value);
}

void HandRotCam::OnFrame() {
    float dt = Time::deltaTime();
    if (reduce > 0.0f) {
        reduce -= dt;
    } else {
        reduce = 0.0f;
        isSlide = false;
    }
    if (Input::GetMouseButtonDown(0) || FirstTouchIs(TouchPhase::Began)) {
        aa = 0.0f;
        previousPosition = Input::mousePosition();
        reduce = 0.0f;
        midkey = false;
        Skey = true;
        isSlide = false;
    }
    if (!Skey) return;
    if ((Input::GetMouseButton(0) || FirstTouchIs(TouchPhase::Moved)) && Pankey) Drag();
    if (Input::GetMouseButtonUp(0) || FirstTouchIs(TouchPhase::Ended) ||
        FirstTouchIs(TouchPhase::Canceled)) {
        // The weight falls from 2 to 0 over two seconds, so a fraction of 0.25 at speed 100 gives
        // 25 and glides about 50 degrees.
        angle = aa * normalspeed;
        isSlide = true;
    }
    if (isSlide) {
        savemove += angle * dt * reduce;
        ApplyTurn();
    }
}

void HandRotCam::Drag() {
    Vector3 pointer = Input::mousePosition();
    aa = Maths::Clamp((pointer.x - previousPosition.x) / static_cast<float>(Screen::width()), -1.0f, 1.0f);
    reduce = backspeed;
    offset = pointer - previousPosition;
    MangeFinal = offset.magnitude();
    // Both factors are measured from the press point, so a held, displaced pointer keeps turning
    // the view: 200 pixels sideways on a 1000-pixel screen gives 0.2 x 200 = 40 degrees per
    // second.
    savemove += Time::deltaTime() * MangeFinal * aa;
    ApplyTurn();
}

void HandRotCam::ApplyTurn() {
    if (savemove < -90.0f || savemove > 90.0f) {
        savemove = savemove < 0.0f ? -90.0f : 90.0f;
        SetTurn(savemove);
        reduce = 0.0f;
        return;
    }
    SetTurn(savemove);
    // Within one degree of rest the turn snaps to 0 and any glide stops. midkey allows this once
    // per press; otherwise small steps could never leave the centre.
    if (savemove > -1.0f && savemove < 1.0f && !midkey) {
        SetTurn(0.0f);
        savemove = 0.0f;
        reduce = 0.0f;
        midkey = true;
    }
}

// The world rotation is replaced, not composed: on an upright object this is a yaw from the identity.
void HandRotCam::SetTurn(float degrees) {
    if (MyTrans) MyTrans->setRotation(Quaternion::AngleAxis(degrees, MyTrans->up()));
}
