#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along a local axis: `height` is its whole length, caps included (never less than 2 × radius). The
/// radius is scaled by the larger of the two other scale components, the height by the axis's own.
class CapsuleCollider final : public Collider {
    ENGINE_RUNTIME_COMPONENT(CapsuleCollider, Collider)
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    /// 0: x, 1: y, 2: z.
    int direction() const { return direction_; }
    void setDirection(int axis);
    Vector3 center() const { return center_; }
    void setCenter(Vector3 center);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
    Vector3 center_;
};

}  // namespace engine
