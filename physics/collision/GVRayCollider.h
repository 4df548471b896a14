#pragma once
#include <memory>
#include <vector>

#include "engine/math/Ray.h"
#include "physics/dynamics/GVCollider.h"

namespace GV {

class GVBoxCollider;
class GVPlaneCollider;
class GVSphereCollider;

/// A segment from its object's position along the object's forward axis, `length` long. It handles ray-box,
/// ray-plane and ray-sphere pairs; a contact's depth is the part of the segment beyond the hit.
class GVRayCollider : public GVCollider {
    ENGINE_COMPONENT(GVRayCollider, GVCollider)
public:
    struct GVRay {
        engine::Vector3 origin;
        engine::Vector3 end;
    };

    GVRayCollider() = default;
    GVRayCollider(const GVRayCollider&) = default;

    /// World units; the scale resetter multiplies it by the object's z scale.
    float length = 0.0f;

    static inline std::unique_ptr<CanHandleCollisionSwitch> canHandleCollisionSwtich;
    static inline std::unique_ptr<CollideSwitch> collideSwitch;

    /// Also lays the object's line display, when it has one, along the segment in local space.
    void InitAfterResetScales() override;
    bool CanHandleCollision(GVCollider* other) override;
    int Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms) override;
    void BakeScale(const engine::Vector3& s) override;

    GVRay GetRay() const;
    /// The segment as a ray (origin, unit direction) and its length.
    void GetRay(engine::Ray& ray, float& len) const;

    static int dCollideRayBox(GVRayCollider* ray1, GVBoxCollider* box2, std::vector<GVContactGeom>& contacts);
    static int dCollideRayPlane(GVRayCollider* ray1, GVPlaneCollider* plane2, std::vector<GVContactGeom>& contacts);
    static int dCollideRaySphere(GVRayCollider* ray1, GVSphereCollider* sphere2,
                                 std::vector<GVContactGeom>& contacts);
    /// The nearest hit of the segment on the sphere (the far one when the origin is inside).
    static int ray_sphere_helper(GVRayCollider* ray, const engine::Vector3& centre, float radius,
                                 std::vector<GVContactGeom>& contacts);

protected:
    void SetUpAtCreation() override;
};

}  // namespace GV
