/*
 * Late in each frame, matches the image and the camera to the ripple field's motion; without an
 * instance or field both go off.
 */
#include "effects/WaterShow.h"

#include "effects/RippleField.h"
#include "effects/Screenwater_UI.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(WaterShow);

void WaterShow::OnLateFrame() {
    Screenwater_UI* water = Screenwater_UI::Instance.get();
    bool moving = water && water->field && !water->field->still();
    if (surface) surface->setEnabled(moving);
    if (screenCamera) screenCamera->setEnabled(moving);
}
