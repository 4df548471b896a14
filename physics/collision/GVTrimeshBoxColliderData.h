#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "physics/collision/GVTrimeshCollider.h"

namespace GV {

/// One box against a sequence of world-space triangles: for each triangle a search for a separating axis among
/// 13 candidates, keeping the axis of least penetration, then contacts by clipping the box face to the triangle,
/// the triangle to the box face, or by the closest points of two edges. Made per box pair and step: set up once,
/// fed the triangles, then m_NumContacts is the number of contacts it appended. A point that nearly repeats an
/// earlier contact of the query (same place, same normal) is dropped.
class GVTrimeshCollider::TrimeshBoxColliderData {
public:
    TrimeshBoxColliderData() = default;

    /// Box axes in columns 0 to 2 (unit vectors: the box object has unit scale), centre in column 3.
    engine::Matrix4x4 m_mHullBoxRot;
    engine::Vector3 m_vBoxHalfSize;
    engine::Vector3 m_vBestNormal;
    float m_fBestDepth = 0.0f;
    /// 0 none, 1 the triangle normal, 2 to 4 the box axes, 5 to 13 the edge cross products.
    int32_t m_iBestAxis = 0;
    /// The axis that separated the current triangle; -1 when none did.
    int32_t m_iExitAxis = 0;
    engine::Vector3 m_vE0, m_vE1, m_vE2;
    /// E0 x E1, not normalised.
    engine::Vector3 m_vN;
    /// The pair's contact list, owned by the caller.
    std::vector<GVContactGeom>* m_ContactGeoms = nullptr;
    /// Contacts this query appended; they follow whatever the list held when the query was set up.
    int32_t m_NumContacts = 0;

    void SetupInitialContext(const GVBoxCollider* boxGeom, std::vector<GVContactGeom>& contacts);
    /// Tests the triangle dv[0], dv[1], dv[2] and tags the contacts from query position numContacts0 on with
    /// (triIndex, -1). Returns the query's contact count.
    int32_t TestCollisionForSingleTriangle(int32_t numContacts0, int triIndex, const engine::Vector3* dv);

    static engine::Vector4 ConstructPlane(const engine::Vector3& normal, float distance) {
        return {normal.x, normal.y, normal.z, distance};
    }
    static float PointPlaneDistance(const engine::Vector4& plane, const engine::Vector3& point) {
        return plane.x * point.x + plane.y * point.y + plane.z * point.z + plane.w;
    }

private:
    void _cldTestOneTriangle(const engine::Vector3& T0, const engine::Vector3& T1, const engine::Vector3& T2,
                             int TriIndex);
    /// True when no axis separates the box from the triangle.
    bool _cldTestSeparatingAxes(const engine::Vector3& T0, const engine::Vector3& T1, const engine::Vector3& T2);
    /// Each returns false when its axis separates.
    bool _cldTestNormal(float fp0, float fR, const engine::Vector3& vNormal, int iAxis);
    bool _cldTestFace(float fp0, float fp1, float fp2, float fR, const engine::Vector3& vNormal, int iAxis);
    bool _cldTestEdge(float fp0, float fp1, float fR, engine::Vector3 vNormal, int iAxis);
    void _cldClipping(const engine::Vector3& T0, const engine::Vector3& T1, const engine::Vector3& T2, int triIndex);
    void AddContact(const engine::Vector3& pos, float depth, int triIndex);

    /// Keeps the part of the polygon on the plane's non-negative side.
    static void _cldClipPolyToPlane(const engine::Vector3* avArrayIn, int ctIn, engine::Vector3* avArrayOut,
                                    int& ctOut, const engine::Vector4& plPlane);
    /// False for parallel lines (both parameters 0).
    static bool _cldClosestPointOnTwoLines(const engine::Vector3& vPoint1, const engine::Vector3& vLenVec1,
                                           const engine::Vector3& vPoint2, const engine::Vector3& vLenVec2,
                                           float& fvalue1, float& fvalue2);
    /// Appends the contact unless one of the query's contacts from position `first` on nearly repeats it.
    static void GenerateContact(std::vector<GVContactGeom>& in_Contacts, size_t first, int TriIndex,
                                const engine::Vector3& in_ContactPos, const engine::Vector3& in_Normal,
                                float in_Depth, int iExitAxis, int32_t& OutTriCount);

    /// Position in the list of the query's first contact.
    size_t m_FirstContact = 0;
};

}  // namespace GV
