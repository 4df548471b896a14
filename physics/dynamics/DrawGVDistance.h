#pragma once
#include <tuple>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/LineRenderer.h"
#include "physics/dynamics/GVDistance.h"

namespace GV {

/// Draws its object's distance joint as a world-space line from end 0 to end 1, every frame.
class DrawGVDistance : public engine::Behaviour {
    ENGINE_COMPONENT(DrawGVDistance, engine::Behaviour)
public:
    using RequiredComponents = std::tuple<engine::LineRenderer, GVDistance>;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Handle<engine::LineRenderer> lineRenderer;
    engine::Handle<GVDistance> gvDistance;
};

}  // namespace GV
