#pragma once
#include <memory>
#include <vector>

#include "engine/math/Plane.h"
#include "physics/dynamics/GVCollider.h"

namespace GV {

class GVBoxCollider;
class GVSphereCollider;

/// An infinite plane through its object's position, facing the object's up axis: floors and walls. It handles
/// plane-sphere and plane-box pairs.
class GVPlaneCollider : public GVCollider {
    ENGINE_COMPONENT(GVPlaneCollider, GVCollider)
public:
    GVPlaneCollider() = default;
    GVPlaneCollider(const GVPlaneCollider&) = default;

    static inline std::unique_ptr<CanHandleCollisionSwitch> canHandleCollisionSwtich;
    static inline std::unique_ptr<CollideSwitch> collideSwitch;

    bool CanHandleCollision(GVCollider* other) override;
    int Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms) override;

    /// The sphere's lowest point against the plane.
    int CollideWithSphere(GVSphereCollider* sphere, std::vector<GVContactGeom>& contactGeoms);
    /// Every corner of the box strictly below the plane: 0 to 8 contacts.
    int CollideWithBox(GVBoxCollider* box2, std::vector<GVContactGeom>& contacts);
    /// A point strictly below the plane: a contact there, normal against the plane's.
    static int CollideWithPoint(const engine::Plane& plane, const engine::Vector3& point,
                                std::vector<GVContactGeom>& contactGeoms);

protected:
    void SetUpAtCreation() override;
};

}  // namespace GV
