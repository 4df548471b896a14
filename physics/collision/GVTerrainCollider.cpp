/*
 * Collides a height grid with boxes, spheres and wheels by testing only the cells under the other
 * collider. The pair routines share one path: check the data, bring the collider's bounds into the
 * terrain's frame, try the single deep contact, and only then walk the cells and test two
 * triangles in each. The triangle buffers are members overwritten at each cell, so one terrain
 * cannot serve two tests at once. The terrain comes first in a pair, so the deep contact's normal
 * points from the collider into the ground.
 */
#include "physics/collision/GVTerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVSphereCollider.h"
#include "physics/collision/GVTrimeshBoxColliderData.h"
#include "physics/collision/GVWheelCollider.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVTerrainCollider);

using engine::Matrix4x4;
using engine::Vector3;

void GVTerrainCollider::SetUpAtCreation() {
    GVCollider::SetUpAtCreation();
    // The static switches serve all terrains, so just the first one created fills them.
    if (canHandleCollisionSwtich) return;
    canHandleCollisionSwtich = std::make_unique<CanHandleCollisionSwitch>();
    canHandleCollisionSwtich->Case<GVBoxCollider>([](GVBoxCollider*) { return true; })
        .Case<GVSphereCollider>([](GVSphereCollider*) { return true; })
        .Case<GVWheelCollider>([](GVWheelCollider*) { return true; })
        .Default(false);
    collideSwitch = std::make_unique<CollideSwitch>();
    collideSwitch
        ->Case<GVBoxCollider>([](GVCollider* a, GVBoxCollider* b, std::vector<GVContactGeom>& contacts) {
            return dCollideTerrainBox(static_cast<GVTerrainCollider*>(a), b, contacts);
        })
        .Case<GVSphereCollider>([](GVCollider* a, GVSphereCollider* b, std::vector<GVContactGeom>& contacts) {
            return dCollideTerrainSphere(static_cast<GVTerrainCollider*>(a), b, contacts);
        })
        .Case<GVWheelCollider>([](GVCollider* a, GVWheelCollider* b, std::vector<GVContactGeom>& contacts) {
            return dCollideTerrainWheel(static_cast<GVTerrainCollider*>(a), b, contacts);
        })
        .Default(0);
}

void GVTerrainCollider::InitAfterResetScales() {
    GVCollider::InitAfterResetScales();
    // The tolerance lets small rounding in the baked scale pass. The check only reports, once per
    // call whichever axes are off; collision goes on in the unscaled frame.
    const float lo = 1 - 1e-6f, hi = 1 + 1e-6f;
    for (float c : {worldScale.x, worldScale.y, worldScale.z})
        if (c < lo || c > hi) {
            engine::Log::Error("Terrain Has Scale");
            return;
        }
}

bool GVTerrainCollider::CanHandleCollision(GVCollider* other) { return canHandleCollisionSwtich->Switch(other); }

int GVTerrainCollider::Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms) {
    return collideSwitch->Switch(this, other, contactGeoms);
}

bool GVTerrainCollider::HasData() {
    // The data is checked at each call, so a terrain whose data arrives later starts to collide;
    // only the message is limited to once. The pair routines need this check before they index
    // heights and divide by nodeLength.
    if (terrainData && terrainData->IsUsable()) return true;
    if (!reportedMissingData)
        engine::Log::Error("GVTerrainCollider on \"" + sceneObject()->name() +
                           "\" has no terrain data with a height map, heights and a node length");
    reportedMissingData = true;
    return false;
}

Matrix4x4 GVTerrainCollider::LocalToWorld() const {
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one);
}

void GVTerrainCollider::getTwoTriangles(int x, int z, Vector3* left, Vector3* right, uint16_t* leftIds,
                                        uint16_t* rightIds) const {
    const Matrix4x4 m = LocalToWorld();
    const float L = terrainData->nodeLength;
    // Integer indices pick the GetHeight overload that reads a stored node instead of
    // interpolating.
    auto node = [&](int nx, int nz) {
        return m.MultiplyPoint3x4({nx * L, terrainData->GetHeight(nx, nz), nz * L});
    };
    const Vector3 p00 = node(x, z), p01 = node(x, z + 1), p10 = node(x + 1, z), p11 = node(x + 1, z + 1);
    // Both triangles share the p01-p10 diagonal and are wound alike: (v1 - v0) x (v2 - v0) points
    // up on level ground. The interpolated GetHeight splits cells along the same diagonal, so the
    // two must change together.
    left[0] = p00, left[1] = p01, left[2] = p10;
    right[0] = p10, right[1] = p01, right[2] = p11;
    // Ids follow the order of the corners. A node has the same id in each cell that touches it:
    // getId(3, 2) is 0x0302. They repeat every 256 nodes along an axis.
    leftIds[0] = getId(x, z), leftIds[1] = getId(x, z + 1), leftIds[2] = getId(x + 1, z);
    rightIds[0] = getId(x + 1, z), rightIds[1] = getId(x, z + 1), rightIds[2] = getId(x + 1, z + 1);
}

void GVTerrainCollider::getMinMax(const GVCollider* b, engine::Bounds& bounds, int& nMinX, int& nMaxX, int& nMinZ,
                                  int& nMaxZ) const {
    bounds = b->GetBounds(LocalToWorld().inverse());
    const float L = terrainData->nodeLength;
    // Held to the grid's cells; a box beyond the grid meets nothing.
    auto cell = [L](float v, int add, int cells) {
        // The clamp works on the float, because converting a float outside int's range is
        // undefined.
        const float c = std::floor(v / L) + add;
        return static_cast<int>(std::clamp(c, 0.0f, static_cast<float>(cells)));
    };
    const int cellsX = terrainData->width() - 1, cellsZ = terrainData->depth() - 1;
    // The upper index is exclusive. With L = 2, bounds from 3.1 to 6.5 give 1 and 4, so cells 1, 2
    // and 3. Bounds wholly past an edge give two equal limits, and the callers' loops do not run.
    nMinX = cell(bounds.min().x, 0, cellsX);
    nMaxX = cell(bounds.max().x, 1, cellsX);
    nMinZ = cell(bounds.min().z, 0, cellsZ);
    nMaxZ = cell(bounds.max().z, 1, cellsZ);
}

bool GVTerrainCollider::testDeepPenetration(const GVCollider* b, const engine::Bounds& bounds,
                                            std::vector<GVContactGeom>& contactGeoms) const {
    const Vector3 c = bounds.center;
    const float L = terrainData->nodeLength;
    // Beyond the grid there is no surface to be below.
    if (!(c.x >= 0 && c.z >= 0 && c.x <= (terrainData->width() - 1) * L && c.z <= (terrainData->depth() - 1) * L))
        return false;
    // Measured straight down in the terrain's frame, not along the slope's normal.
    const float depthBelow = terrainData->GetHeight(c.x, c.z) - c.y;
    if (!(depthBelow > 0)) return false;
    // The depth is capped at the collider's own height: a sphere of radius 0.5 whose centre is 3
    // below the surface gets depth 1.
    contactGeoms.push_back(
        {b->transform()->position(), -transform()->up(), std::min(depthBelow, bounds.size().y), 0, 0});
    return true;
}

int GVTerrainCollider::collideTerrainUnitSphere(GVSphereCollider* sphere, int x, int z,
                                                std::vector<GVContactGeom>& contactGeoms) {
    getTwoTriangles(x, z, dvl.data(), dvr.data(), idl.data(), idr.data());
    int count = 0;
    GVTrimeshCollider::dCollideSTL(dvl.data(), 0, sphere, contactGeoms, count);
    GVTrimeshCollider::dCollideSTL(dvr.data(), 1, sphere, contactGeoms, count);
    return count;
}

int GVTerrainCollider::collideTerrainUnitBox(int x, int z, GVTrimeshCollider::TrimeshBoxColliderData& cData) {
    getTwoTriangles(x, z, dvl.data(), dvr.data(), idl.data(), idr.data());
    // cData keeps one running total over the cells, so this cell's share is the difference.
    const int32_t before = cData.m_NumContacts;
    cData.TestCollisionForSingleTriangle(cData.m_NumContacts, 0, dvl.data());
    cData.TestCollisionForSingleTriangle(cData.m_NumContacts, 1, dvr.data());
    return cData.m_NumContacts - before;
}

int GVTerrainCollider::collideTerrainUnitWheel(std::vector<uint32_t>& collidedSegments, GVWheelCollider* wheel, int x,
                                               int z, std::vector<GVContactGeom>& contactGeoms, int& saving) {
    getTwoTriangles(x, z, dvl.data(), dvr.data(), idl.data(), idr.data());
    // The segment list and saving belong to the caller and carry over from triangle to triangle
    // and cell to cell.
    return GVTrimeshCollider::dCollideWTL(dvl.data(), idl.data(), collidedSegments, wheel, contactGeoms, saving) +
           GVTrimeshCollider::dCollideWTL(dvr.data(), idr.data(), collidedSegments, wheel, contactGeoms, saving);
}

int GVTerrainCollider::dCollideTerrainSphere(GVTerrainCollider* terrain, GVSphereCollider* sphere,
                                             std::vector<GVContactGeom>& contactGeoms) {
    if (!terrain->HasData()) return 0;
    engine::Bounds bounds;
    int nMinX, nMaxX, nMinZ, nMaxZ;
    terrain->getMinMax(sphere, bounds, nMinX, nMaxX, nMinZ, nMaxZ);
    // A sunken centre ends the test, so triangle contacts are never added to the deep one.
    if (terrain->testDeepPenetration(sphere, bounds, contactGeoms)) return 1;
    int count = 0;
    for (int x = nMinX; x < nMaxX; ++x)
        for (int z = nMinZ; z < nMaxZ; ++z) count += terrain->collideTerrainUnitSphere(sphere, x, z, contactGeoms);
    return count;
}

int GVTerrainCollider::dCollideTerrainBox(GVTerrainCollider* terrain, GVBoxCollider* box,
                                          std::vector<GVContactGeom>& contactGeoms) {
    if (!terrain->HasData()) return 0;
    engine::Bounds bounds;
    int nMinX, nMaxX, nMinZ, nMaxZ;
    terrain->getMinMax(box, bounds, nMinX, nMaxX, nMinZ, nMaxZ);
    if (terrain->testDeepPenetration(box, bounds, contactGeoms)) return 1;
    GVTrimeshCollider::TrimeshBoxColliderData cData;
    // Set up once for the box, before the first triangle; the total kept in cData is what this
    // returns, and the per-cell counts go unused.
    cData.SetupInitialContext(box, contactGeoms);
    for (int x = nMinX; x < nMaxX; ++x)
        for (int z = nMinZ; z < nMaxZ; ++z) terrain->collideTerrainUnitBox(x, z, cData);
    return cData.m_NumContacts;
}

int GVTerrainCollider::dCollideTerrainWheel(GVTerrainCollider* terrain, GVWheelCollider* wheel,
                                            std::vector<GVContactGeom>& contactGeoms) {
    // Cleared ahead of the data check, so that even an early return leaves no segments from the
    // previous wheel. The list is static, so wheel tests must not overlap.
    GVWheelCollider::s_collidedSegments.clear();
    if (!terrain->HasData()) return 0;
    engine::Bounds bounds;
    int nMinX, nMaxX, nMinZ, nMaxZ;
    terrain->getMinMax(wheel, bounds, nMinX, nMaxX, nMinZ, nMaxZ);
    if (terrain->testDeepPenetration(wheel, bounds, contactGeoms)) return 1;
    int saving = 0;
    int result = 0;
    for (int x = nMinX; x < nMaxX; ++x)
        for (int z = nMinZ; z < nMaxZ; ++z)
            result += terrain->collideTerrainUnitWheel(GVWheelCollider::s_collidedSegments, wheel, x, z,
                                                       contactGeoms, saving);
    return result;
}

}  // namespace GV
