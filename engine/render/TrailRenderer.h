#pragma once
#include "engine/render/Renderer.h"

namespace engine {

/// A trail left behind a moving object; `time` is how many seconds a point of the trail lasts.
class TrailRenderer final : public Renderer {
    ENGINE_COMPONENT(TrailRenderer, Renderer)
public:
    TrailRenderer() = default;
    TrailRenderer(const TrailRenderer&) = default;

    float time = 5.0f;
    bool emitting = true;
    /// Removes every point of the trail.
    void Clear() { ++clears_; }
    int clears() const { return clears_; }

private:
    int clears_ = 0;
};

}  // namespace engine
