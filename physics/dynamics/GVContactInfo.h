#pragma once
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "physics/dynamics/GVSurfaceParameters.h"

namespace GV {

/// The material and the optional first friction direction of one contact.
struct GVContactInfo {
    /// Shared with every contact that uses it.
    engine::Handle<GVSurfaceParameters> surface;
    /// Zero: not given.
    engine::Vector3 fdir1;
};

}  // namespace GV
