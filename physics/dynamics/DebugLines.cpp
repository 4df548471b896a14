/*
 * Hands a line's two end points and its colour unchanged to the engine's debug drawing.
 */
#include "physics/dynamics/DebugLines.h"

#include "engine/render/DebugLines.h"

namespace GV {

void DebugLines::Line(const engine::Vector3& from, const engine::Vector3& to, const engine::Color& color) {
    engine::DebugLines::DrawLine(from, to, color);
}

}  // namespace GV
