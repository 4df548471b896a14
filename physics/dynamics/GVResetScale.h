#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"

namespace GV {

/// Bakes the object's world scale into its geometry and collider sizes before the first step that sees it, and
/// sets its scale to one, keeping its world pose.
class GVResetScale : public engine::Behaviour {
    ENGINE_COMPONENT(GVResetScale, engine::Behaviour)
public:
    /// Transforms from the object up to the scene root, both included; set by the world's pending pass.
    int depthInHierarchy = 0;
    /// The platform box collider's size at creation, then its size just before the last bake; (1, 1, 1) without
    /// one.
    engine::Vector3 originalBoxSize{1.0f, 1.0f, 1.0f};
    engine::Vector3 worldPosition;
    engine::Quaternion worldRotation{0, 0, 0, 0};
    engine::Vector3 worldScale;

    /// -1, 0 or 1 by depth: shallower resetters bake first.
    int CompareTo(const GVResetScale& other) const;
    void SaveTransform();
    void ResetTheScale();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Scales the vertices of the object's own copy of its mesh by the pure scale the object now has.
    void BakeMesh();

    bool registered = false;
};

}  // namespace GV
