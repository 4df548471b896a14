#pragma once

namespace GV {

/// The platform's layer names as the world reads them.
struct PlatformLayers {
    /// The number of the layer with this name, or -1 when none has it.
    static int NameToLayer(const char* name);
};

}  // namespace GV
