#pragma once
#include <memory>
#include <vector>

#include "physics/dynamics/GVCollider.h"

namespace GV {

class GVBoxCollider;
class GVRayCollider;

/// A sphere centred on its object's origin, with the radius of its platform sphere collider. It handles
/// sphere-sphere and sphere-box pairs; its tests also serve the capsule's and the wheel's proxy spheres.
class GVSphereCollider : public GVCollider {
    ENGINE_COMPONENT(GVSphereCollider, GVCollider)
public:
    GVSphereCollider() = default;
    GVSphereCollider(const GVSphereCollider&) = default;

    /// Taken from the platform sphere collider at initialisation; also written by capsules and wheels.
    float radius = 0.0f;

    static inline std::unique_ptr<CanHandleCollisionSwitch> canHandleCollisionSwtich;
    static inline std::unique_ptr<CollideSwitch> collideSwitch;

    void InitAfterResetScales() override;
    bool CanHandleCollision(GVCollider* other) override;
    int Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms) override;
    /// A cube of edge 2 radius around the centre, not turned by the frame.
    engine::Bounds GetBounds(const engine::Matrix4x4& worldToTriMesh) const override;

    /// This sphere first, `sphere` second: a contact on the other sphere's surface. Touching spheres give none.
    int CollideWithSphere(GVSphereCollider* sphere, std::vector<GVContactGeom>& contactGeoms);
    /// A point strictly inside the sphere: a contact at the point, normal towards the centre.
    int CollideWithPoint(const engine::Vector3& point, std::vector<GVContactGeom>& contactGeoms);
    /// The ray's segment: its point nearest the centre, or else its two ends; 0 to 2 contacts.
    int CollideWithRay(GVRayCollider* ray, std::vector<GVContactGeom>& contactGeoms);
    /// The sphere first, the box second; normal from the box toward the sphere.
    static int dCollideSphereBox(GVSphereCollider* sphere1, GVBoxCollider* box2, std::vector<GVContactGeom>& contacts);

protected:
    void SetUpAtCreation() override;
    /// A sphere.
    engine::Collider* AddPlatformCollider() override;
};

}  // namespace GV
