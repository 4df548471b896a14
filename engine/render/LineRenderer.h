#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A polyline through its positions (world space unless useWorldSpace is off).
class LineRenderer final : public Renderer {
    ENGINE_COMPONENT(LineRenderer, Renderer)
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows with zero positions or drops the last ones.
    void setPositionCount(int count);
    /// An index outside [0, positionCount) is logged and ignored.
    void SetPosition(int index, Vector3 position);
    /// Zero for an index outside [0, positionCount).
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    const std::vector<Vector3>& positions() const { return positions_; }

    bool useWorldSpace = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;

private:
    std::vector<Vector3> positions_{Vector3::zero, Vector3::zero};
};

}  // namespace engine
