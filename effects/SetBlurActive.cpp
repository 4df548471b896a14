/*
 * Switches the linked component off and on once, at creation.
 */
#include "effects/SetBlurActive.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SetBlurActive);

void SetBlurActive::OnCreate() {
    if (!CGB) return;
    CGB->setEnabled(false);
    CGB->setEnabled(true);
}
