/*
 * Stores a line's points in a vector whose size is the position count; single-point access checks
 * the index first.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

// A negative count becomes 0 rather than converting to a huge unsigned size.
void LineRenderer::setPositionCount(int count) { positions_.resize(count > 0 ? count : 0, Vector3::zero); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " out of bounds");
        return;
    }
    positions_[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[index] : Vector3::zero;
}

}  // namespace engine
