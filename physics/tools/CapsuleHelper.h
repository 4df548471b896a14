#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace GV {

/// Sizes the display of a built-in physics capsule to its collider and colours it while the body sleeps. The
/// display is the first mesh renderer on the object or below it; its two blend shapes stretch the cylinder
/// between the caps.
class CapsuleHelper : public engine::Behaviour {
    ENGINE_COMPONENT(CapsuleHelper, engine::Behaviour)
public:
    CapsuleHelper() = default;
    CapsuleHelper(const CapsuleHelper&) = default;

    engine::Color sleepingColor{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f};

    /// Fits the display to the object's capsule collider: uniform scale 2r, both blend weights (h - 2r) / 4r.
    /// Call it after changing the collider.
    void UpdateSize();
    /// The weight of blend shape 0 or 1 (0 for any other index), as the last UpdateSize set it.
    float GetBlendShapeWeight(int index) const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Color originalColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Handle<engine::Renderer> display;
    float blendShapeWeights[2] = {0.0f, 0.0f};
};

}  // namespace GV
