#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEventData.h"
#include "game/HandRotCam.h"

/// The surface on which swipes turn the view: while a drag that began on this UI element goes on, HandRotCam
/// turns the view.
class PanDragCam : public engine::Behaviour,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
    ENGINE_COMPONENT(PanDragCam, engine::Behaviour)
public:
    PanDragCam() = default;
    PanDragCam(const PanDragCam&) = default;

    engine::Handle<HandRotCam> HRC;

    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;

private:
    void SetPan(bool on);
};
