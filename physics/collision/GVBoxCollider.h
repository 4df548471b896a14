#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "physics/dynamics/GVCollider.h"

namespace GV {

/// An oriented box centred on its object's origin, along the object's axes, with the edge lengths of its platform
/// box collider. It handles box-box pairs; the other primitives' tests against a box belong to them.
class GVBoxCollider : public GVCollider {
    ENGINE_COMPONENT(GVBoxCollider, GVCollider)
public:
    GVBoxCollider() = default;
    GVBoxCollider(const GVBoxCollider&) = default;

    /// Full edge lengths along the object's local axes; taken from the platform box collider at initialisation.
    engine::Vector3 size{1.0f, 1.0f, 1.0f};

    static inline std::unique_ptr<CanHandleCollisionSwitch> canHandleCollisionSwtich;
    static inline std::unique_ptr<CollideSwitch> collideSwitch;
    /// Weight given to the edge-edge axes of the box-box test.
    static constexpr float FUDGE_FACTOR = 1.05f;

    /// The box's axes: the first three columns of its object's local-to-world matrix (unit vectors once the
    /// object's scale is baked).
    void GetAxes(engine::Vector3 axes[3]) const;

    void InitAfterResetScales() override;
    bool CanHandleCollision(GVCollider* other) override;
    int Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms) override;
    /// The box of the eight corners in the given frame.
    engine::Bounds GetBounds(const engine::Matrix4x4& worldToTriMesh) const override;

    /// The box-box pair: contacts with normals from box2 toward box1.
    static int dCollideBoxBox(GVBoxCollider* box1, GVBoxCollider* box2, std::vector<GVContactGeom>& contacts);
    /// The separating-axis test: normal is the chosen axis from box1 toward box2, depth the penetration along it,
    /// return_code the axis code 1-15. Appends up to 8 contacts (their normals left zero) and returns how many.
    static int dBoxBox(GVBoxCollider* box1, GVBoxCollider* box2, engine::Vector3& normal, float& depth,
                       int& return_code, std::vector<GVContactGeom>& contacts);
    /// Parameters of the closest points of the lines pa + alpha ua and pb + beta ub (0 for nearly parallel lines).
    static void dLineClosestApproach(const engine::Vector3& pa, const engine::Vector3& ua, const engine::Vector3& pb,
                                     const engine::Vector3& ub, float& alpha, float& beta);
    /// Clips the quadrilateral p to the rectangle |x| <= h.x, |y| <= h.y into ret; returns the point count (at
    /// most 8).
    static int intersectRectQuad(const engine::Vector2& h, const engine::Vector2 p[4], engine::Vector2 ret[8]);

protected:
    void SetUpAtCreation() override;
};

}  // namespace GV
