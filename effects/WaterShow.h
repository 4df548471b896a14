#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

/// Shows the water over the screen only while the living ripple field (Screenwater_UI::Instance) moves: the image
/// in the water material and the camera that draws the screen texture it bends are switched on while the field
/// ripples and off once it lies still. Still water shows nothing, so drawing it would only cost.
class WaterShow : public engine::Behaviour {
    ENGINE_COMPONENT(WaterShow, engine::Behaviour)
public:
    WaterShow() = default;
    WaterShow(const WaterShow&) = default;

    /// Either may be absent.
    engine::Handle<engine::Image> surface;
    engine::Handle<engine::Camera> screenCamera;

    void OnLateFrame() override;
};
