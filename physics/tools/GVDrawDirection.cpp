/*
 * Draws the line anew each frame, from the object's position to `size` times the axis vector
 * beyond it, and nothing without a world or with its drawPhysics off.
 */
#include "physics/tools/GVDrawDirection.h"

#include "physics/dynamics/DebugLines.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/TransformExtension.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVDrawDirection);

void GVDrawDirection::OnFrame() {
    const GVEngine* world = GVEngine::Instance();
    if (!world || !world->drawPhysics) return;
    const engine::Vector3 from = transform()->position();
    DebugLines::Line(from, from + TransformExtension::GetAxis(transform(), axis) * size,
                     TransformExtension::GetColor(transform(), axis));
}

}  // namespace GV
