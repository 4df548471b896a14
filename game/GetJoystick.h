#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"

/// Fades the on-screen joystick out after the finger leaves it, and shows it fully again when it is touched.
class GetJoystick : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    ENGINE_COMPONENT(GetJoystick, engine::Behaviour)
public:
    GetJoystick() = default;
    GetJoystick(const GetJoystick&) = default;

    /// The group whose opacity is faded.
    engine::Handle<engine::CanvasGroup> CG;
    /// Fade clock, also written as the group's opacity.
    float t = 0.0f;
    /// The joystick is being touched (true at first, so nothing fades before the first touch).
    bool tkey = true;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnFrame() override;
};
