#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "physics/dynamics/GVCollider.h"

namespace GV {

class GVBoxCollider;
class GVRayCollider;
class GVSphereCollider;
class IGVUtilsEditor;

/// A vehicle wheel: a torus whose tube of radius `s` runs around a centre circle of radius `r` in the object's
/// local XY plane; the axle is the object's local Z axis. Planes (and the faces of meshes and terrain) are met
/// exactly by up to three probe points, mesh edges by sampling the centre circle; spheres, boxes, rays and other
/// wheels see the wheel as a sphere of radius r + s at its hub, carried by two hidden proxy spheres.
class GVWheelCollider : public GVCollider {
    ENGINE_COMPONENT(GVWheelCollider, GVCollider)
public:
    GVWheelCollider() = default;
    GVWheelCollider(const GVWheelCollider&) = default;

    /// Radius of the tube's centre circle (hub to tube centre line).
    float r = 0.5f;
    /// Tube radius.
    float s = 0.1f;
    /// Build the torus display mesh at initialisation.
    bool generateMesh = true;

    /// Edges already tested in the current wheel query of a triangle mesh or the terrain, which clear and fill it
    /// so that an edge shared by two triangles is tested once.
    static inline std::vector<uint32_t> s_collidedSegments;
    /// Below this distance two projected hub points count as one point.
    static constexpr float fEPSILON = 1e-9f;

    /// Fills the torus mass of the object's GVMassBehaviour, builds the display mesh when asked, and sizes the
    /// platform sphere collider (the broad-phase volume and the source of the bounds) to r + s.
    void InitAfterResetScales() override;
    bool CanHandleCollision(GVCollider* other) override;
    int Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms) override;

    /// The wheel against a plane: contacts from the hub and the top and bottom of the centre circle, each where it
    /// lies less than s above the plane (0 to 3), with side1 10 and the plane's normal. `triangle` is null for a
    /// true plane, else three world-space vertices lying in the plane, wound so that Cross(normal, T1 - T0) points
    /// into the triangle; only probes inside it then count.
    int CollideWithPlane(const engine::Plane& plane, std::vector<GVContactGeom>& contactGeoms,
                         const engine::Vector3* triangle = nullptr);
    /// The wheel against the edge segAW-segBW (world space): 1 when the edge touches the tube, a contact with
    /// side1 11 and side2 1000 + the nearest of 100 centre-circle samples having been appended, deepened or kept;
    /// else 0. The normal points from the wheel toward the edge.
    int CollideWithSegment(const engine::Vector3& segAW, const engine::Vector3& segBW,
                           std::vector<GVContactGeom>& contactGeoms);

    /// Builds the torus display mesh with nR segments around the centre circle and nS around the tube and puts it
    /// in the object's mesh filter (added when absent); with an editor, also stores it as an asset. The editor may
    /// be null.
    void GenerateMesh(int nR, int nS, IGVUtilsEditor* utilsEditor);

    /// Where the ray meets the plane ahead of its origin; pos is left untouched when it does not.
    static bool findIntersectionPlaneRay(const engine::Ray& ray, const engine::Plane& plane, engine::Vector3& pos);

protected:
    void SetUpAtCreation() override;
    /// A sphere.
    engine::Collider* AddPlatformCollider() override;

private:
    static inline std::unique_ptr<CanHandleCollisionSwitch> canHandleCollisionSwtich;
    static inline std::unique_ptr<CollideSwitch> collideSwitch;
    /// Stands in for the wheel in a pair (for the first wheel of a wheel-wheel pair).
    static inline engine::Handle<GVSphereCollider> sphereColliderA;
    /// Stands in for the second wheel of a wheel-wheel pair.
    static inline engine::Handle<GVSphereCollider> sphereColliderB;

    static void EnsureProxies();
    static void BuildTables();
    /// Proxy placed at the wheel's hub with the radius r + s.
    static GVSphereCollider* PlaceProxy(const engine::Handle<GVSphereCollider>& proxy, const GVWheelCollider* wheel);

    /// True when p lies on the inner side of (or on) all three edge planes of the triangle.
    bool inside(const engine::Vector3* triangle, const engine::Vector3& normal, const engine::Vector3& p) const;
    /// Distance from pointC to the line through segA and segB, or to the segment when isSegment; NaN for a
    /// zero-length segment, so that it fails every comparison.
    float lineToPointDistance(const engine::Vector3& segA, const engine::Vector3& segB, const engine::Vector3& pointC,
                              bool isSegment) const;

    /// The pairs answered by a proxy sphere in the wheel's place (both proxies for two wheels).
    static int FakeCollideWheelSphere(GVWheelCollider* a, GVSphereCollider* b,
                                      std::vector<GVContactGeom>& contactGeoms);
    static int FakeCollideWheelWheel(GVWheelCollider* a, GVWheelCollider* b, std::vector<GVContactGeom>& contactGeoms);
    static int FakeCollideWheelBox(GVWheelCollider* a, GVBoxCollider* b, std::vector<GVContactGeom>& contactGeoms);
    static int FakeCollideWheelRay(GVWheelCollider* a, GVRayCollider* b, std::vector<GVContactGeom>& contactGeoms);
};

}  // namespace GV
