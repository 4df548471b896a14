#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

/// The cabinet's model joystick, on its lever: the knob and lever follow the on-screen joystick "Move", the base
/// follows its anchor, and the drop button kicks the lever's animation.
class JoystickShow : public engine::Behaviour {
    ENGINE_COMPONENT(JoystickShow, engine::Behaviour)
public:
    JoystickShow() = default;
    JoystickShow(const JoystickShow&) = default;

    /// Joystick values scaled by -5.
    float GX = 0.0f;
    float GY = 0.0f;
    /// The knob; its local position is set.
    engine::Handle<engine::Transform> Top;
    /// The point the base follows.
    engine::Handle<engine::Transform> Bottom;
    /// The base.
    engine::Handle<engine::Transform> MoveBottom;
    engine::Handle<engine::Button> BT;
    /// Optional.
    engine::Handle<engine::Animator> Am;
    engine::Handle<engine::Transform> MyTran;
    /// Knob position relative to the lever.
    engine::Vector3 relativePos;

    /// Sets the animator trigger "kickbt".
    void pressbt();

    void OnFirstFrame() override;
    void OnFrame() override;

    static void DeclareMethods(engine::MethodTable<JoystickShow>& m) { m.Add("pressbt", &JoystickShow::pressbt); }
};
