/*
 * Records where moving objects have been, as positions and birth times in two parallel arrays,
 * oldest first. Each pass over the registered trails first drops expired places and then may add
 * the current one. The arrays must change together, since an index means the same place in both.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TrailRenderer);

// Copies the settings but not the recorded places or the clear count, so a copy starts with an
// empty trail.
TrailRenderer::TrailRenderer(const TrailRenderer& source)
    : Renderer(source),
      Registry<TrailRenderer>(source),
      time(source.time),
      emitting(source.emitting),
      startWidth(source.startWidth),
      endWidth(source.endWidth),
      startColor(source.startColor),
      endColor(source.endColor),
      minVertexDistance(source.minVertexDistance) {}

void TrailRenderer::Clear() {
    points_.clear();
    born_.clear();
    ++clears_;
}

void TrailRenderer::Advance() {
    double now = Time::timeAsDouble();
    // Places are in order of birth, so the scan stops at the first one young enough. With time 5
    // and now 12, births 6, 6.5 and 8 have ages 6, 5.5 and 4, and the first two go.
    size_t old = 0;
    while (old < born_.size() && now - born_[old] > time) ++old;
    if (old > 0) {
        points_.erase(points_.begin(), points_.begin() + static_cast<long>(old));
        born_.erase(born_.begin(), born_.begin() + static_cast<long>(old));
    }
    // Comes after the expiry, so a trail that stops emitting still fades away.
    if (!emitting) return;
    Vector3 here = transform()->position();
    if (!points_.empty() && Vector3::Distance(points_.back(), here) < minVertexDistance) return;
    if (points_.capacity() < kMostPoints) {
        points_.reserve(kMostPoints);
        born_.reserve(kMostPoints);
    }
    // When full, the oldest place goes before its time is up.
    if (points_.size() == kMostPoints) {
        points_.erase(points_.begin());
        born_.erase(born_.begin());
    }
    points_.push_back(here);
    born_.push_back(now);
}

void TrailRenderer::AdvanceAll() {
    for (auto* entry : Registry<TrailRenderer>::all()) {
        TrailRenderer* trail = entry->self();
        if (trail->enabled() && trail->created() && trail->sceneObject()->activeInHierarchy()) trail->Advance();
    }
}

}  // namespace engine
