#pragma once
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "physics/dynamics/GVCollider.h"

namespace GV {

class GVSphereCollider;

/// A capsule along the object's local z axis made of three child sphere colliders, which collide on the body's
/// behalf; the capsule itself handles no pair. Its size comes from its platform box collider: x is the diameter,
/// z the whole length.
class GVCapsuleCollider : public GVCollider {
    ENGINE_COMPONENT(GVCapsuleCollider, GVCollider)
public:
    GVCapsuleCollider() = default;
    GVCapsuleCollider(const GVCapsuleCollider&) = default;

    float radius = 0.5f;
    /// Distance between the centres of the two end spheres.
    float length = 1.0f;
    /// Colour the display by the body's sleep state.
    bool showAutoDisabled = false;
    /// The display's colour while the object is on the world's Static layer.
    engine::Color disabledColor{1.0f, 1.0f, 64.0f / 255.0f, 1.0f};
    /// The display's colour while on the Dynamic layer; captured at creation.
    engine::Color originalColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool originalEnabled = false;
    /// The capsule's display: the first mesh display on the object or its descendants, found at creation.
    engine::Handle<engine::Renderer> skinnedMeshRenderer;
    /// The end sphere at local z = +length / 2 (a child object).
    engine::Handle<GVSphereCollider> sphereZP;
    engine::Handle<GVSphereCollider> sphereZ0;
    engine::Handle<GVSphereCollider> sphereZN;

    void InitAfterResetScales() override;
    /// Sizes the display and places and sizes the three spheres.
    void updateSize(engine::Renderer* display);

protected:
    void SetUpAtCreation() override;
    void OnFrame() override;
};

}  // namespace GV
