/*
 * Finds how a box and a triangle overlap and turns the overlap into contact points. For each
 * triangle the axis tests run first and leave the shallowest axis, its normal and its depth in the
 * members; clipping then reads those members to choose between an edge contact and one of two face
 * cases. The normal runs from the box towards the triangle in all three cases. SetupInitialContext
 * has to come before the first triangle, and the contact count then grows across triangles so that
 * repeats can be recognised.
 */
#include "physics/collision/GVTrimeshBoxColliderData.h"

#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/dynamics/GVMath.h"
#include "physics/dynamics/Matrix4x4Extension.h"

namespace GV {

using engine::Vector3;
using engine::Vector4;
using Data = GVTrimeshCollider::TrimeshBoxColliderData;

namespace {

// Compared with squared lengths, where it corresponds to a length of about 0.00035, and with one
// minus the cosine between two normals.
constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Points a clipped polygon may hold: a quadrilateral cut by four planes or a triangle by five makes at most 8, and
// rounding on nearly collinear points must never write past the scratch arrays.
constexpr int kClipCapacity = 9;

float Coordinate(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

// Keeps a pointer to the list, so the list must outlive the query. The start of the query is held
// as an index because appending can move the vector's storage.
void Data::SetupInitialContext(const GVBoxCollider* boxGeom, std::vector<GVContactGeom>& contacts) {
    m_mHullBoxRot = boxGeom->transform()->localToWorldMatrix();
    m_vBoxHalfSize = boxGeom->size * 0.5f;
    m_ContactGeoms = &contacts;
    m_FirstContact = contacts.size();
    m_NumContacts = 0;
    m_fBestDepth = kInfinity;
    m_vBestNormal = Vector3{};
}

// numContacts0 should be the count returned for the previous triangle, since everything from there
// on is tagged as belonging to this one. A point dropped as a repeat leaves the earlier contact
// with its earlier triangle's tag.
int32_t Data::TestCollisionForSingleTriangle(int32_t numContacts0, int triIndex, const Vector3* dv) {
    _cldTestOneTriangle(dv[0], dv[1], dv[2], triIndex);
    if (numContacts0 >= m_NumContacts) return numContacts0;
    for (int32_t i = numContacts0; i < m_NumContacts; ++i) {
        GVContactGeom& contact = (*m_ContactGeoms)[m_FirstContact + i];
        contact.side1 = triIndex;
        contact.side2 = -1;
    }
    return m_NumContacts;
}

void Data::_cldTestOneTriangle(const Vector3& T0, const Vector3& T1, const Vector3& T2, int TriIndex) {
    if (_cldTestSeparatingAxes(T0, T1, T2) && m_iBestAxis != 0) _cldClipping(T0, T1, T2, TriIndex);
}

// fp0 is the triangle plane's offset from the box centre along N and fR the box's reach along N,
// both scaled by N's length. Their sum is how far the box reaches behind the plane, so this axis
// separates only a box wholly in front. With fp0 = -0.75, fR = 1 and a unit normal the depth is
// 0.25.
bool Data::_cldTestNormal(float fp0, float fR, const Vector3& vNormal, int iAxis) {
    float depth = fp0 + fR;
    if (depth < 0) return false;
    const float len = vNormal.magnitude();
    if (len > 0) {
        // N is not normalised, so the depth must be divided by its length before it can be
        // compared with depths from other axes.
        depth /= len;
        if (depth < m_fBestDepth) {
            m_vBestNormal = -vNormal / len;
            m_iBestAxis = iAxis;
            m_fBestDepth = depth;
        }
    }
    return true;
}

// The three projections are measured from the box centre along a unit axis, so no division by a
// length is needed. With fR = 1 and projections 0.75, 2 and 3, dmin is 0.25 and dmax is 4: the
// triangle lies towards the positive face, the depth is 0.25 and the normal is the axis itself.
bool Data::_cldTestFace(float fp0, float fp1, float fp2, float fR, const Vector3& vNormal, int iAxis) {
    const float lo = std::fmin(fp0, std::fmin(fp1, fp2));
    const float hi = std::fmax(fp0, std::fmax(fp1, fp2));
    const float dmin = fR - lo;
    const float dmax = hi + fR;
    if (dmin < 0 || dmax < 0) return false;
    const bool below = dmin > dmax;
    const float depth = below ? dmax : dmin;
    // The strict comparison lets the earlier axis keep a tie, so the triangle normal, tested
    // first, wins over an equally deep box face.
    if (depth < m_fBestDepth) {
        m_vBestNormal = below ? -vNormal : vNormal;
        m_iBestAxis = iAxis;
        m_fBestDepth = depth;
    }
    return true;
}

// Two projections are enough, because both ends of the triangle edge that formed the axis project
// to the same value. vNormal is a copy, so turning it round does not touch the caller's axis.
bool Data::_cldTestEdge(float fp0, float fp1, float fR, Vector3 vNormal, int iAxis) {
    // A box axis nearly parallel to the edge gives no usable axis.
    if (Vector3::Dot(vNormal, vNormal) <= kEpsilon) return true;
    const float lo = std::fmin(fp0, fp1);
    const float hi = std::fmax(fp0, fp1);
    const float dmin = fR - lo;
    const float dmax = hi + fR;
    if (dmin < 0 || dmax < 0) return false;
    float depth = dmin;
    if (dmin > dmax) {
        depth = dmax;
        vNormal = -vNormal;
    }
    const float len = vNormal.magnitude();
    if (len > 0) {
        depth /= len;
        // Edge axes must win clearly, so that faces give the contacts near ties.
        if (depth * 1.5f < m_fBestDepth) {
            m_vBestNormal = vNormal / len;
            m_iBestAxis = iAxis;
            m_fBestDepth = depth;
        }
    }
    return true;
}

// Runs the tests from cheap to costly and stops at the first separating axis. The best axis,
// normal and depth are reset here, so they describe the current triangle alone, and clipping may
// read them only after a true result.
bool Data::_cldTestSeparatingAxes(const Vector3& T0, const Vector3& T1, const Vector3& T2) {
    m_iBestAxis = 0;
    m_iExitAxis = -1;
    m_fBestDepth = kInfinity;
    m_vE0 = T1 - T0;
    m_vE1 = T2 - T0;
    m_vE2 = m_vE1 - m_vE0;
    m_vN = Vector3::Cross(m_vE0, m_vE1);
    // A triangle without area has no normal to test or clip against, so it yields no contact; the
    // exit axis stays -1.
    if (m_vN.sqrMagnitude() == 0) return false;

    Vector3 A[3];
    for (int i = 0; i < 3; ++i) A[i] = Matrix4x4Extension::GetColumn3(m_mHullBoxRot, i);
    const Vector3 C = Matrix4x4Extension::GetColumn3(m_mHullBoxRot, 3);
    const float a[3] = {m_vBoxHalfSize.x, m_vBoxHalfSize.y, m_vBoxHalfSize.z};
    const Vector3 D = T0 - C;
    const Vector3& N = m_vN;

    // Half the box's extent along N: the sum of the half sizes, each weighted by how far its box
    // axis leans along N.
    const float fR1 = a[0] * std::fabs(Vector3::Dot(N, A[0])) + a[1] * std::fabs(Vector3::Dot(N, A[1])) +
                      a[2] * std::fabs(Vector3::Dot(N, A[2]));
    if (!_cldTestNormal(Vector3::Dot(N, D), fR1, N, 1)) {
        m_iExitAxis = 1;
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        const float p = Vector3::Dot(A[i], D);
        if (!_cldTestFace(p, p + Vector3::Dot(A[i], m_vE0), p + Vector3::Dot(A[i], m_vE1), a[i], A[i], 2 + i)) {
            m_iExitAxis = 2 + i;
            return false;
        }
    }
    // Axes A_k x E_j, numbered 5 + 3k + j; the second corner is T0 + E0 (or T0 + E1, T1 for the other edges),
    // whose offset along the axis is A_k . N up to sign.
    const Vector3 E[3] = {m_vE0, m_vE1, m_vE2};
    for (int k = 0; k < 3; ++k) {
        const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
        const int lo = k1 < k2 ? k1 : k2, hi = k1 < k2 ? k2 : k1;
        const float an = Vector3::Dot(A[k], N);
        for (int j = 0; j < 3; ++j) {
            const Vector3 L = Vector3::Cross(A[k], E[j]);
            const float p = Vector3::Dot(L, D);
            // The axis is perpendicular to A_k, so that half size drops out. For the other two,
            // the triple product swaps the axes: the reach of a[lo] depends on A[hi] . E_j, and
            // the reverse.
            const float fR = a[lo] * std::fabs(Vector3::Dot(A[hi], E[j])) + a[hi] * std::fabs(Vector3::Dot(A[lo], E[j]));
            const int axis = 5 + 3 * k + j;
            if (!_cldTestEdge(p, j == 0 ? p + an : p - an, fR, L, axis)) {
                m_iExitAxis = axis;
                return false;
            }
        }
    }
    return true;
}

// Walks the polygon edge by edge from its last point, emitting the edge's start if it is inside
// and the crossing point if the edge changes sides. Distances 1 and -3 put the crossing a quarter
// of the way from a to b. A point exactly on the plane is kept once and makes no crossing. Input
// and output must be different arrays, and an empty polygon stays empty.
void Data::_cldClipPolyToPlane(const Vector3* avArrayIn, int ctIn, Vector3* avArrayOut, int& ctOut,
                               const Vector4& plPlane) {
    ctOut = 0;
    for (int i1 = 0, i0 = ctIn - 1; i1 < ctIn; i0 = i1, ++i1) {
        const Vector3& a = avArrayIn[i0];
        const Vector3& b = avArrayIn[i1];
        const float da = PointPlaneDistance(plPlane, a);
        const float db = PointPlaneDistance(plPlane, b);
        if (da >= 0 && ctOut < kClipCapacity) avArrayOut[ctOut++] = a;
        if (((da > 0 && db < 0) || (da < 0 && db > 0)) && ctOut < kClipCapacity)
            avArrayOut[ctOut++] = a - (a - b) * (da / (da - db));
    }
}

// Both directions must be unit vectors, because the determinant is written as 1 - k * k. The lines
// are unbounded, so the parameters may be negative. A line from the origin along x and one from
// (2, 3, 1) along y give k = 0, q1 = 2 and q2 = -3, hence the points (2, 0, 0) and (2, 0, 1).
bool Data::_cldClosestPointOnTwoLines(const Vector3& vPoint1, const Vector3& vLenVec1, const Vector3& vPoint2,
                                      const Vector3& vLenVec2, float& fvalue1, float& fvalue2) {
    const Vector3 w = vPoint2 - vPoint1;
    const float k = Vector3::Dot(vLenVec1, vLenVec2);
    const float q1 = Vector3::Dot(vLenVec1, w);
    const float q2 = -Vector3::Dot(vLenVec2, w);
    const float d = 1 - k * k;
    if (d > 0) {
        fvalue1 = (q1 + k * q2) / d;
        fvalue2 = (k * q1 + q2) / d;
        return true;
    }
    fvalue1 = 0;
    fvalue2 = 0;
    return false;
}

void Data::GenerateContact(std::vector<GVContactGeom>& in_Contacts, size_t first, int TriIndex,
                           const Vector3& in_ContactPos, const Vector3& in_Normal, float in_Depth, int iExitAxis,
                           int32_t& OutTriCount) {
    for (int32_t i = 0; i < OutTriCount; ++i) {
        const GVContactGeom& c = in_Contacts[first + i];
        // The absolute value makes opposite normals count as the same. The contact already in the
        // list keeps its own depth.
        if ((in_ContactPos - c.pos).sqrMagnitude() < kEpsilon &&
            1 - std::fabs(Vector3::Dot(in_Normal, c.normal)) < kEpsilon)
            return;
    }
    in_Contacts.push_back({in_ContactPos, in_Normal, in_Depth, TriIndex, iExitAxis});
    ++OutTriCount;
}

void Data::AddContact(const Vector3& pos, float depth, int triIndex) {
    GenerateContact(*m_ContactGeoms, m_FirstContact, triIndex, pos, m_vBestNormal, depth, m_iExitAxis, m_NumContacts);
}

// Relies on the edge vectors, the normal and the best axis left by the separating axis search for
// this same triangle.
void Data::_cldClipping(const Vector3& T0, const Vector3& T1, const Vector3& T2, int triIndex) {
    Vector3 A[3];
    for (int i = 0; i < 3; ++i) A[i] = Matrix4x4Extension::GetColumn3(m_mHullBoxRot, i);
    const Vector3 C = Matrix4x4Extension::GetColumn3(m_mHullBoxRot, 3);
    const float a[3] = {m_vBoxHalfSize.x, m_vBoxHalfSize.y, m_vBoxHalfSize.z};

    if (m_iBestAxis > 4) {
        // Edge against edge: the box corner deepest along the normal, on the box edge of the axis.
        Vector3 Pa = C;
        for (int i = 0; i < 3; ++i) Pa += A[i] * (Vector3::Dot(m_vBestNormal, A[i]) > 0 ? a[i] : -a[i]);
        // Undoes the numbering 5 + 3k + j: axis 10 gives 5, so the triangle edge is 5 % 3 = 2 and
        // the box axis is 5 / 3 = 1.
        const int e = (m_iBestAxis - 5) % 3;
        // Any point on the edge's line will do, as the closest-point step slides along it.
        Vector3 Pb = e == 0 ? T0 : (e == 1 ? T2 : T1);
        const Vector3 ub = Vector3::Normalize(e == 0 ? m_vE0 : (e == 1 ? m_vE1 : m_vE2));
        const Vector3& ua = A[(m_iBestAxis - 5) / 3];
        float s1, s2;
        _cldClosestPointOnTwoLines(Pa, ua, Pb, ub, s1, s2);
        Pa += ua * s1;
        Pb += ub * s2;
        AddContact((Pa + Pb) * 0.5f, m_fBestDepth, triIndex);
        return;
    }

    Vector3 buffers[2][kClipCapacity];
    int count = 0;
    if (m_iBestAxis == 1) {
        // The triangle's face is the reference: the box face turned most toward it, clipped to the triangle's
        // prism, all relative to T0.
        const Vector3 nb = -m_vBestNormal;
        // The triangle normal in box coordinates; its largest component names the box axis b0
        // whose face is most nearly parallel to the triangle.
        const Vector3 r = Matrix4x4Extension::MultiplyVectorByTranspose(m_mHullBoxRot, nb);
        const Vector3 g = GVMath::Abs3(r);
        int b0, b1, b2;
        if (g.y > g.x) {
            if (g.y > g.z) {
                b0 = 1, b1 = 0, b2 = 2;
            } else {
                b0 = 2, b1 = 0, b2 = 1;
            }
        } else if (g.x > g.z) {
            b0 = 0, b1 = 1, b2 = 2;
        } else {
            b0 = 2, b1 = 0, b2 = 1;
        }
        const Vector3 faceOffset = A[b0] * a[b0];
        // Of the two faces on that axis, takes the one looking against the triangle normal. For a
        // local normal of about (0.2, -0.9, 0.4), b0 is 1 and the face on the positive side is
        // chosen.
        const Vector3 Q = Coordinate(r, b0) > 0 ? C - T0 - faceOffset : C - T0 + faceOffset;
        const Vector3 s1 = A[b1] * a[b1], s2 = A[b2] * a[b2];
        // Neighbouring entries share an edge of the face; the clipper needs the corners in this
        // order round the outline.
        const Vector3 face[4] = {Q + s1 - s2, Q - s1 - s2, Q - s1 + s2, Q + s1 + s2};
        const Vector3& N = m_vN;
        const Vector3 m1 = Vector3::Normalize(Vector3::Cross(N, T2 - T1));
        // The first plane keeps what lies behind the triangle. The others face inwards across its
        // edges, which holds because N comes from the same winding as the corners.
        const Vector4 planes[4] = {ConstructPlane(Vector3::Normalize(-N), 0),
                                   ConstructPlane(Vector3::Normalize(Vector3::Cross(N, T1 - T0)), 0),
                                   ConstructPlane(m1, Vector3::Dot(T0 - T2, m1)),
                                   ConstructPlane(Vector3::Normalize(Vector3::Cross(N, T0 - T2)), 0)};
        _cldClipPolyToPlane(face, 4, buffers[0], count, planes[0]);
        // The buffers swap roles at each plane. The count can be both input and output because the
        // clipper takes ctIn by value. Three further planes leave the result in buffers[1].
        for (int i = 1; i < 4; ++i) _cldClipPolyToPlane(buffers[(i + 1) % 2], count, buffers[i % 2], count, planes[i]);
        const Vector3* points = buffers[1];
        for (int i = 0; i < count; ++i) {
            const float depth = std::fmin(Vector3::Dot(nb, points[i]), 0.0f);
            AddContact(points[i] + T0, -depth, triIndex);
        }
        return;
    }

    // A box face is the reference: the triangle clipped to the face's slab, relative to the box centre.
    const int f = m_iBestAxis - 2;
    // The two box axes other than f, which span the face: 1 and 2 for f = 0, 0 and 2 for f = 1, 0
    // and 1 for f = 2.
    const int g1 = f == 0 ? 1 : 0;
    const int g2 = f == 2 ? 1 : 2;
    const Vector3 triangle[3] = {T0 - C, T1 - C, T2 - C};
    // The first plane keeps points below the chosen face, the rest keep them between the four
    // sides; the face opposite is not clipped against.
    const Vector4 planes[5] = {ConstructPlane(-m_vBestNormal, a[f]), ConstructPlane(A[g1], a[g1]),
                               ConstructPlane(-A[g1], a[g1]), ConstructPlane(A[g2], a[g2]),
                               ConstructPlane(-A[g2], a[g2])};
    _cldClipPolyToPlane(triangle, 3, buffers[0], count, planes[0]);
    for (int i = 1; i < 5; ++i) _cldClipPolyToPlane(buffers[(i + 1) % 2], count, buffers[i % 2], count, planes[i]);
    // Four further planes, one more than in the other face case, so the result ends in buffers[0].
    const Vector3* points = buffers[0];
    for (int i = 0; i < count; ++i) {
        // With a half size of 0.5 and a point 0.3 along the normal, the contact depth is 0.2. The
        // clamp keeps rounding from giving a negative depth.
        const float depth = std::fmin(Vector3::Dot(m_vBestNormal, points[i]) - a[f], 0.0f);
        AddContact(points[i] + C, -depth, triIndex);
    }
}

}  // namespace GV
