/*
 * Scales the turn by the frame time, so its speed does not depend on the frame rate.
 */
#include "effects/LaserBRotate_C.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(LaserBRotate_C);

void LaserBRotate_C::OnFrame() {
    transform()->Rotate(Vector3(speedx, speedy, speedz) * Time::deltaTime(), Space::Self);
}
