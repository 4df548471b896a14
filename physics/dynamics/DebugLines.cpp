#include "physics/dynamics/DebugLines.h"

namespace GV {

// The platform's debug-line service is not part of the runtime yet; until it is, lines are not shown.
void DebugLines::Line(const engine::Vector3&, const engine::Vector3&, const engine::Color&) {}

}  // namespace GV
