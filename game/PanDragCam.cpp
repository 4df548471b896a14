/*
 * Drag events set or clear Pankey on the linked HandRotCam; without one they do nothing.
 */
#include "game/PanDragCam.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(PanDragCam);

void PanDragCam::SetPan(bool on) {
    if (HRC) HRC->Pankey = on;
}

void PanDragCam::OnBeginDrag(const PointerEventData&) { SetPan(true); }
void PanDragCam::OnDrag(const PointerEventData&) { SetPan(true); }
void PanDragCam::OnEndDrag(const PointerEventData&) { SetPan(false); }
