#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Slider.h"

/// The main view control of a play scene: a horizontal swipe turns its object about its up axis, within 90
/// degrees either side of the rest direction, with a detent at the rest direction and a glide after release.
/// Swipes turn the view only while a drag on the PanDragCam surface is in progress (`Pankey`). The glide speed
/// is the speed slider's value, kept in the preferences store under "camspeed".
class HandRotCam : public engine::Behaviour {
    ENGINE_COMPONENT(HandRotCam, engine::Behaviour)
public:
    HandRotCam() = default;
    HandRotCam(const HandRotCam&) = default;

    static void DeclareMethods(engine::MethodTable<HandRotCam>& methods);

    /// Pointer position minus `previousPosition` in the latest drag frame, in pixels.
    engine::Vector3 offset;
    /// A drag on the PanDragCam surface is in progress.
    bool Pankey = false;
    /// View control active; false suspends dragging and gliding until the next press.
    bool Skey = true;
    bool isSlide = false;
    /// Glide speed factor set at release: `aa` x `normalspeed`.
    float angle = 0.0f;
    /// Horizontal swipe fraction of the screen width since the press, in [-1, 1].
    float aa = 0.0f;
    /// Current turn in degrees, within [-90, 90]; 0 is the rest direction.
    float savemove = 0.0f;
    float normalspeed = 100.0f;
    /// Glide duration in seconds, and the starting glide weight.
    float backspeed = 2.0f;
    /// May be null: the speed is then neither read from nor written to the preferences store.
    engine::Handle<engine::Slider> SpeedSlider;
    engine::Vector3 previousPosition;
    engine::Handle<engine::Transform> MyTrans;
    float MangeFinal = 0.0f;
    /// Glide weight; falls by the frame time each frame, down to 0.
    float reduce = 0.0f;
    /// The detent has fired since the latest press.
    bool midkey = false;

    /// The speed slider's listener: the new glide speed, stored under "camspeed".
    void SetSliderValue(float value);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Drag();
    void ApplyTurn();
    void SetTurn(float degrees);
};
