/*
 * Raises a non-positive density or mass to 1, unless nothing is computed.
 */
#include "physics/dynamics/GVMassBehaviour.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVMassBehaviour);

void GVMassBehaviour::OnCreate() {
    if (computeMode != ComputeMode::DoNotCompute && value <= 0.0f) value = 1.0f;
}

}  // namespace GV
