/*
 * Draws the cross anew each frame at the object's current position, and nothing without a world or
 * with its drawPhysics off.
 */
#include "physics/tools/GVDrawPosition.h"

#include "engine/core/Transform.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/Vector3Extension.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVDrawPosition);

void GVDrawPosition::OnFrame() {
    const GVEngine* world = GVEngine::Instance();
    if (!world || !world->drawPhysics) return;
    Vector3Extension::Draw(transform()->position(), size, color);
}

}  // namespace GV
