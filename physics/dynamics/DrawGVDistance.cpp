/*
 * Finds the line renderer and the joint at creation, then copies the joint's two end points into
 * the line every frame.
 */
#include "physics/dynamics/DrawGVDistance.h"

#include "engine/core/SceneObject.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(DrawGVDistance);

void DrawGVDistance::OnCreate() {
    lineRenderer = GetComponent<engine::LineRenderer>();
    gvDistance = GetComponent<GVDistance>();
}

void DrawGVDistance::OnFrame() {
    if (!lineRenderer || !gvDistance) return;
    lineRenderer->setEnabled(true);
    // The end points are world positions, so the object's own transform must not be applied to
    // them.
    lineRenderer->useWorldSpace = true;
    lineRenderer->SetPosition(0, gvDistance->WorldPos0_());
    lineRenderer->SetPosition(1, gvDistance->WorldPos1_());
}

}  // namespace GV
