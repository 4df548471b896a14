/*
 * Answers -1 for every name, so no name finds a layer.
 */
#include "physics/dynamics/PlatformLayers.h"

namespace GV {

int PlatformLayers::NameToLayer(const char*) { return -1; }

}  // namespace GV
