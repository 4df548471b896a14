#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace GV {

/// A free camera for looking around a physics scene: mouse look, pan and wheel in one of two binding schemes,
/// arrows and Page Up/Down to fly. After the window regains the focus the mouse is ignored for two frames, so the
/// click that brings the focus back does not move the view. Also draws the world's contacts every frame.
class MouseCameraControl : public engine::Behaviour {
    ENGINE_COMPONENT(MouseCameraControl, engine::Behaviour)
public:
    enum class ControlType : int { SceneEditorStyle = 0, DemoViewerStyle = 1 };

    MouseCameraControl() = default;
    MouseCameraControl(const MouseCameraControl&) = default;

    engine::Vector3 mousePreviousPosition;
    bool hasFocus = true;
    bool focusWasLost = false;
    ControlType controlType = ControlType::SceneEditorStyle;
    /// Degrees per pixel of mouse travel.
    float rotationSpeed = 0.25f;
    /// World units of pan per pixel.
    float translationSpeed = 0.025f;
    /// World units per second for the keys.
    float translationSpeedKeyboard = 10.0f;
    /// World units per unit of wheel scroll.
    float wheelSpeed = 0.5f;

    /// Five times faster while a Control key is held.
    float TranslationSpeed() const;
    float WheelSpeed() const;

protected:
    /// The camera comes with the component.
    void OnCreate() override;
    void OnFrame() override;
    void OnFocus(bool focusStatus) override;

private:
    void MouseMoves();
    void KeyboardMoves();
    void Pan(float dx, float dy, const engine::Vector3& vertical);
    engine::Routine WaitTwoFrames();
};

}  // namespace GV
