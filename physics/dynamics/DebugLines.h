#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace GV {

/// One-frame coloured debug lines of the platform, as the engine's debug views draw them.
struct DebugLines {
    static void Line(const engine::Vector3& from, const engine::Vector3& to, const engine::Color& color);
};

}  // namespace GV
