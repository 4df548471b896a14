/*
 * Feeds two animated floats to a material, which keeps the last pair once Weight reaches 0.
 */
#include "effects/MatSlider.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(MatSlider);

void MatSlider::OnFrame() {
    if (!MM || !(Weight > 0.0f)) return;
    MM->SetFloat("_Slider", Slider);
    MM->SetFloat("_Weight", Weight);
}
