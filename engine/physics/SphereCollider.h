#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere; its radius is scaled by the largest of the object's scale components.
class SphereCollider final : public Collider {
    ENGINE_RUNTIME_COMPONENT(SphereCollider, Collider)
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    Vector3 center() const { return center_; }
    void setCenter(Vector3 center);

private:
    float radius_ = 0.5f;
    Vector3 center_;
};

}  // namespace engine
