#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Registry.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A trail left behind a moving object: a ribbon through the places its object passed, each kept `time` seconds
/// (scaled time), from `startWidth` and `startColor` at the object to `endWidth` and `endColor` at the oldest
/// place. A place is added each frame the object has moved `minVertexDistance` since the last one, while
/// `emitting`; the ribbon always reaches the object itself.
class TrailRenderer final : public Renderer, public Registry<TrailRenderer> {
    ENGINE_COMPONENT(TrailRenderer, Renderer)
public:
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer& source);

    float time = 5.0f;
    bool emitting = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;
    float minVertexDistance = 0.1f;

    /// Removes every point of the trail.
    void Clear();
    int clears() const { return clears_; }

    /// The places kept, oldest first, without the object's own place.
    const std::vector<Vector3>& points() const { return points_; }
    /// Adds the object's place and drops the places older than `time` (the renderer does it once a frame).
    void Advance();
    /// Every enabled trail advances.
    static void AdvanceAll();

private:
    static constexpr size_t kMostPoints = 256;
    std::vector<Vector3> points_;
    std::vector<double> born_;
    int clears_ = 0;
};

}  // namespace engine
