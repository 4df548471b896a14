#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "physics/collision/GVTerrainData.h"
#include "physics/collision/GVTrimeshCollider.h"
#include "physics/dynamics/GVCollider.h"

namespace GV {

class GVBoxCollider;
class GVSphereCollider;
class GVWheelCollider;

/// A height-field terrain: each grid cell under the other collider becomes two world-space triangles (tags 0 and 1)
/// for the triangle-mesh collider's sphere and wheel routines and the box-triangle test. A collider whose centre has
/// sunk below the surface gets one deep contact instead. The terrain works in its object's unscaled frame.
class GVTerrainCollider : public GVCollider {
    ENGINE_COMPONENT(GVTerrainCollider, GVCollider)
public:
    GVTerrainCollider() = default;
    GVTerrainCollider(const GVTerrainCollider&) = default;

    /// The object's world scale as the scale resetter baked it; compared with 1, never applied.
    engine::Vector3 worldScale{1.0f, 1.0f, 1.0f};
    std::shared_ptr<GVTerrainData> terrainData;

    /// Logs "Terrain Has Scale" for a scaled terrain.
    void InitAfterResetScales() override;
    bool CanHandleCollision(GVCollider* other) override;
    int Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms) override;
    void BakeScale(const engine::Vector3& s) override { worldScale = s; }

    /// The node's 16-bit id: z in the low byte, x in the high byte (both mod 256).
    static uint16_t getId(int x, int z) { return static_cast<uint16_t>((z & 0xff) | (x & 0xff) << 8); }
    /// The world-space left and right triangles of cell (x, z) with their node ids.
    void getTwoTriangles(int x, int z, engine::Vector3* dvl, engine::Vector3* dvr, uint16_t* idl,
                         uint16_t* idr) const;
    /// The cells under b: x from nMinX to nMaxX - 1, z from nMinZ to nMaxZ - 1, held to the grid; bounds is b's
    /// box in the terrain's frame.
    void getMinMax(const GVCollider* b, engine::Bounds& bounds, int& nMinX, int& nMaxX, int& nMinZ, int& nMaxZ) const;
    /// One contact when b's centre lies below the surface inside the grid.
    bool testDeepPenetration(const GVCollider* b, const engine::Bounds& bounds,
                             std::vector<GVContactGeom>& contactGeoms) const;

    static int dCollideTerrainSphere(GVTerrainCollider* terrain, GVSphereCollider* sphere,
                                     std::vector<GVContactGeom>& contactGeoms);
    static int dCollideTerrainBox(GVTerrainCollider* terrain, GVBoxCollider* box,
                                  std::vector<GVContactGeom>& contactGeoms);
    static int dCollideTerrainWheel(GVTerrainCollider* terrain, GVWheelCollider* wheel,
                                    std::vector<GVContactGeom>& contactGeoms);

protected:
    void SetUpAtCreation() override;

private:
    /// One cell against one collider; each returns what it added.
    int collideTerrainUnitSphere(GVSphereCollider* sphere, int x, int z, std::vector<GVContactGeom>& contactGeoms);
    int collideTerrainUnitBox(int x, int z, GVTrimeshCollider::TrimeshBoxColliderData& cData);
    int collideTerrainUnitWheel(std::vector<uint32_t>& collidedSegments, GVWheelCollider* wheel, int x, int z,
                                std::vector<GVContactGeom>& contactGeoms, int& saving);
    /// The terrain's pose without scale: its frame for the grid.
    engine::Matrix4x4 LocalToWorld() const;
    /// False when the asset is missing or its grid unusable (logged once).
    bool HasData();

    static inline std::unique_ptr<CanHandleCollisionSwitch> canHandleCollisionSwtich;
    static inline std::unique_ptr<CollideSwitch> collideSwitch;

    std::array<engine::Vector3, 3> dvl{}, dvr{};
    std::array<uint16_t, 3> idl{}, idr{};
    bool reportedMissingData = false;
};

}  // namespace GV
