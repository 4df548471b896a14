#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "physics/collision/GVTrimeshData.h"
#include "physics/dynamics/GVCollider.h"

namespace GV {

class GVBoxCollider;
class GVSphereCollider;
class GVWheelCollider;

/// A static or moving triangle mesh: a GVTrimeshData asset placed by the object's transform and stretched by the
/// object's baked world scale. It handles boxes, spheres and wheels: the asset's octree picks the triangles near the other
/// collider's box, and each is tested exactly. The mesh is one-sided for spheres and for the wheel's face test: only a
/// triangle's front collides.
class GVTrimeshCollider : public GVCollider {
    ENGINE_COMPONENT(GVTrimeshCollider, GVCollider)
public:
    /// The contacts of one box against a sequence of world-space triangles (separating axes, then clipping).
    class TrimeshBoxColliderData;

    GVTrimeshCollider() = default;
    GVTrimeshCollider(const GVTrimeshCollider&) = default;

    /// The object's world scale as the scale resetter baked it; (1, 1, 1) without one.
    engine::Vector3 worldScale{1.0f, 1.0f, 1.0f};
    /// The mesh asset; must be built (it has a root cell).
    std::shared_ptr<GVTrimeshData> data;

    static inline std::unique_ptr<CanHandleCollisionSwitch> canHandleCollisionSwtich;
    static inline std::unique_ptr<CollideSwitch> collideSwitch;

    /// Also takes the mass from the object's platform box collider, when the object has a GVMassBehaviour.
    void InitAfterResetScales() override;
    bool CanHandleCollision(GVCollider* other) override;
    int Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms) override;
    void BakeScale(const engine::Vector3& s) override { worldScale = s; }

    static int dCollideBTL(GVTrimeshCollider* triMesh, GVBoxCollider* boxGeom, std::vector<GVContactGeom>& contacts);
    static int dCollideSTL(GVTrimeshCollider* triMesh, GVSphereCollider* sphereGeom,
                           std::vector<GVContactGeom>& contacts);
    /// The sphere against one world-space triangle dv[0..2], front side only: at most one contact, tagged
    /// (triIndex, -1), counted in outTriCount.
    static void dCollideSTL(const engine::Vector3* dv, int triIndex, GVSphereCollider* sphereGeom,
                            std::vector<GVContactGeom>& contacts, int& outTriCount);
    static int dCollideWTL(GVTrimeshCollider* triMesh, GVWheelCollider* wheel, std::vector<GVContactGeom>& contacts);
    /// The wheel against one world-space triangle whose corners have the vertex ids `indices`: each edge not yet in
    /// collidedSegments through the wheel's edge test (a skipped edge counts in `saving`), then, when the hub lies
    /// in front, the face through the wheel's plane test with the contacts' normals set to minus the face normal.
    static int dCollideWTL(const engine::Vector3* dv, const uint16_t* indices, std::vector<uint32_t>& collidedSegments,
                           GVWheelCollider* wheel, std::vector<GVContactGeom>& contacts, int& saving);

protected:
    void SetUpAtCreation() override;

private:
    /// The asset's triangles near a box given in the object's local frame; the asset's reused list.
    const std::vector<int32_t>& GetTouchedPrimitives(const engine::Bounds& boundsInTrimeshSpace);
    /// World-space corners and vertex indices of one triangle, into the collider's reused arrays.
    void FetchTriangle(int _triangleIndex, const engine::Vector3*& _dv, const uint16_t*& _indices);
    /// False when the collider has no built asset (logged once).
    bool HasData();
    /// Closest point of the triangle origin + u edge0 + v edge1 to centre. True when it lies within radius; dist is
    /// then the penetration (radius minus the distance), otherwise the distance.
    static bool GetContactData(const engine::Vector3& center, float radius, const engine::Vector3& origin,
                               const engine::Vector3& edge0, const engine::Vector3& edge1, float& dist, float& u,
                               float& v);
    static uint32_t getSegmentId(uint16_t idA, uint16_t idB) {
        return static_cast<uint32_t>(idA < idB ? idA : idB) | static_cast<uint32_t>(idA < idB ? idB : idA) << 16;
    }

    engine::Vector3 inverseWorldScale{1.0f, 1.0f, 1.0f};
    std::array<engine::Vector3, 3> dv{};
    std::array<uint16_t, 3> indices{};
    bool reportedMissingData = false;
};

}  // namespace GV
