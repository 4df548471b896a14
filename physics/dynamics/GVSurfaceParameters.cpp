/*
 * Logs the component's mode flags on the first frame as eight hex digits; the default Bounce |
 * SoftCFM prints 00000014.
 */
#include "physics/dynamics/GVSurfaceParameters.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVSurfaceParameters);

void GVSurfaceParameters::OnFirstFrame() {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(mode));
    engine::Log::Info(std::string("GVSurfaceParameters Start, Mode ") + hex);
}

}  // namespace GV
