/*
 * Finds contacts between two oriented boxes and gives a box its size, mass and bounds. Collide
 * goes through a static switch, which SetUpAtCreation must have built, to dCollideBoxBox; that
 * runs dBoxBox and then fills in the contact normals. dBoxBox searches 15 candidate axes, keeping
 * the best in an AxisSearch, and gives up at the first one that separates the boxes. A winning
 * edge axis yields one point through dLineClosestApproach; a winning face axis has the other box's
 * facing side clipped by intersectRectQuad and keeps the points that are not above the reference
 * face.
 */
#include "physics/collision/GVBoxCollider.h"

#include <cfloat>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "physics/dynamics/GVMassBehaviour.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVBoxCollider);

using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;

namespace {

// The best axis so far of the separating-axis search.
struct AxisSearch {
    // The separation along the best axis, negative while the boxes overlap, so the largest value
    // is the shallowest penetration.
    float s = -FLT_MAX;
    Vector3 normal;
    int code = 0;

    // A face axis: false when it separates the boxes.
    bool Face(float expr1, float expr2, const Vector3& axis, int cc) {
        // expr1 is the signed distance between the centres along the axis, expr2 the sum of both
        // boxes' reaches. Centres 0.9 apart with reaches of 0.5 each give 0.9 - 1 = -0.1, an
        // overlap of 0.1.
        const float s2 = std::fabs(expr1) - expr2;
        if (s2 > 0) return false;
        // Strictly greater, so on a tie the axis tested first stays.
        if (s2 > s) {
            s = s2;
            normal = expr1 < 0 ? -axis : axis;
            code = cc;
        }
        return true;
    }
    // An edge-edge axis n, given in box1's frame (u) and not normalised; weighted so that faces win near ties.
    bool Edge(float expr1, float expr2, const Vector3& n, const Vector3 u[3], int cc) {
        float s2 = std::fabs(expr1) - expr2;
        if (s2 > 0) return false;
        const float l = n.magnitude();
        // Parallel edges have a zero cross product and so no direction to test; the axis is passed
        // over without ruling out contact.
        if (l > 0) {
            s2 /= l;
            // s2 is not positive here, so the factor makes an edge look deeper. Against a face at
            // -0.100, an edge at -0.097 counts as -0.10185 and loses, while one at -0.090 counts
            // as -0.0945 and wins. The unweighted value is stored because it becomes the depth.
            if (s2 * GVBoxCollider::FUDGE_FACTOR > s) {
                s = s2;
                const Vector3 axis = (u[0] * n.x + u[1] * n.y + u[2] * n.z) / l;
                normal = expr1 < 0 ? -axis : axis;
                code = cc;
            }
        }
        return true;
    }
};

}  // namespace

void GVBoxCollider::SetUpAtCreation() {
    GVCollider::SetUpAtCreation();
    // The switches are static: the first box created builds both, and later ones leave here.
    if (canHandleCollisionSwtich) return;
    canHandleCollisionSwtich = std::make_unique<CanHandleCollisionSwitch>();
    canHandleCollisionSwtich->Case<GVBoxCollider>([](GVBoxCollider*) { return true; }).Default(false);
    collideSwitch = std::make_unique<CollideSwitch>();
    // The cast of a holds because Collide passes this as the first argument.
    collideSwitch
        ->Case<GVBoxCollider>([](GVCollider* a, GVBoxCollider* b, std::vector<GVContactGeom>& contacts) {
            return dCollideBoxBox(static_cast<GVBoxCollider*>(a), b, contacts);
        })
        .Default(0);
}

void GVBoxCollider::GetAxes(Vector3 axes[3]) const {
    const Matrix4x4 m = transform()->localToWorldMatrix();
    // Column i is where local axis i points in world space. Nothing is normalised here, yet the
    // box tests treat these as unit vectors.
    for (int i = 0; i < 3; ++i) axes[i] = {m.m[0][i], m.m[1][i], m.m[2][i]};
}

void GVBoxCollider::InitAfterResetScales() {
    GVCollider::InitAfterResetScales();
    if (auto* box = GetComponent<engine::BoxCollider>()) size = box->size();
    auto* mb = GetComponent<GVMassBehaviour>();
    if (!mb) return;
    using Mode = GVMassBehaviour::ComputeMode;
    // SetBoxTotal takes a total mass, so a density is first multiplied by the volume: density 10
    // with size 2 x 3 x 0.5 gives 30. Size must be read before this; other modes leave the mass as
    // it is.
    if (mb->computeMode == Mode::ValueIsFinalMass)
        mb->mass.SetBoxTotal(mb->value, size);
    else if (mb->computeMode == Mode::ValueIsDensity)
        mb->mass.SetBoxTotal(mb->value * size.x * size.y * size.z, size);
}

bool GVBoxCollider::CanHandleCollision(GVCollider* other) { return canHandleCollisionSwtich->Switch(other); }

int GVBoxCollider::Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms) {
    return collideSwitch->Switch(this, other, contactGeoms);
}

engine::Bounds GVBoxCollider::GetBounds(const Matrix4x4& worldToTriMesh) const {
    const Matrix4x4 M = worldToTriMesh * transform()->localToWorldMatrix();
    Vector3 min{FLT_MAX, FLT_MAX, FLT_MAX};
    // Inverted limits, so the first corner replaces both.
    Vector3 max = -min;
    for (float z : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float x : {-0.5f, 0.5f}) {
                const Vector3 corner = M.MultiplyPoint({x * size.x, y * size.y, z * size.z});
                min = Vector3::Min(min, corner);
                max = Vector3::Max(max, corner);
            }
    engine::Bounds bounds;
    bounds.SetMinMax(min, max);
    return bounds;
}

int GVBoxCollider::dCollideBoxBox(GVBoxCollider* box1, GVBoxCollider* box2, std::vector<GVContactGeom>& contacts) {
    // The list may already hold other pairs' contacts; only those appended from this index on get
    // this pair's normal.
    const size_t first = contacts.size();
    Vector3 normal;
    float depth;
    int return_code;
    const int n = dBoxBox(box1, box2, normal, depth, return_code, contacts);
    // The test's axis points from box1 toward box2; contacts point the other way.
    for (size_t i = first; i < contacts.size(); ++i) contacts[i].normal = -normal;
    return n;
}

void GVBoxCollider::dLineClosestApproach(const Vector3& pa, const Vector3& ua, const Vector3& pb, const Vector3& ub,
                                         float& alpha, float& beta) {
    const Vector3 p = pb - pa;
    const float uaub = Vector3::Dot(ua, ub);
    const float q1 = Vector3::Dot(ua, p);
    const float q2 = -Vector3::Dot(ub, p);
    // For unit directions this is the squared sine of the angle between the lines. The limit of
    // 1e-4 is a sine of 0.01, about 0.6 degrees, below which the divisions would blow up rounding
    // errors.
    const float d = 1 - uaub * uaub;
    if (d <= 1e-4f) {
        alpha = 0;
        beta = 0;
        return;
    }
    // Solves alpha - uaub * beta = q1 and beta - uaub * alpha = q2, the conditions for the joining
    // segment to be perpendicular to both lines. With ua along x, ub along y and p = (2, 3, 1),
    // alpha is 2 and beta is -3.
    alpha = (q1 + uaub * q2) / d;
    beta = (uaub * q1 + q2) / d;
}

namespace {

// One chop of intersectRectQuad: keeps the part of polygon q on the inner side of the line coordinate[dir] =
// sign * hd; a point exactly on the line counts as outside. Stops at eight points. The line is a template argument
// so that each of the four chops is its own straight loop.
template <int dir, int sign>
int Chop(const Vector2* q, int nq, float hd, Vector2* r) {
    int nr = 0;
    for (int i = 0; i < nq && nr < 8; ++i) {
        const Vector2& a = q[i];
        const Vector2& b = q[i + 1 == nq ? 0 : i + 1];
        const float ad = dir == 0 ? a.x : a.y, ao = dir == 0 ? a.y : a.x;
        const float bd = dir == 0 ? b.x : b.y, bo = dir == 0 ? b.y : b.x;
        const bool aIn = sign * ad < hd;
        const bool bIn = sign * bd < hd;
        if (aIn) r[nr++] = a;
        // The edge crosses the line, so the crossing point is added. Its ends lie on different
        // sides, hence bd - ad is not zero. From (0, 0) to (2, 1) with the line at x = 1, other is
        // 0 + 1 / 2 * 1 = 0.5.
        if (aIn != bIn && nr < 8) {
            const float other = ao + (bo - ao) / (bd - ad) * (sign * hd - ad);
            r[nr++] = dir == 0 ? Vector2(sign * hd, other) : Vector2(other, sign * hd);
        }
    }
    return nr;
}

}  // namespace

int GVBoxCollider::intersectRectQuad(const Vector2& h, const Vector2 p[4], Vector2 ret[8]) {
    // The four sides in turn, each chop reading the last one's points; a polygon of eight points is not chopped
    // further.
    Vector2 buffers[2][8];
    // Two buffers alternate because a chop cannot write over the points it is still reading. A
    // convex quadrilateral gains at most one corner per side, 4 + 4 = 8, which is what the arrays
    // hold.
    int nq = Chop<0, -1>(p, 4, h.x, buffers[0]);
    const Vector2* q = buffers[0];
    if (nq < 8) {
        nq = Chop<0, 1>(q, nq, h.x, buffers[1]);
        q = buffers[1];
    }
    if (nq < 8) {
        nq = Chop<1, -1>(q, nq, h.y, buffers[0]);
        q = buffers[0];
    }
    if (nq < 8) {
        nq = Chop<1, 1>(q, nq, h.y, buffers[1]);
        q = buffers[1];
    }
    for (int i = 0; i < nq; ++i) ret[i] = q[i];
    return nq;
}

int GVBoxCollider::dBoxBox(GVBoxCollider* box1, GVBoxCollider* box2, Vector3& normal, float& depth, int& return_code,
                           std::vector<GVContactGeom>& contacts) {
    normal = Vector3{};
    depth = 0;
    return_code = 0;
    const Vector3 p1 = box1->transform()->position();
    const Vector3 p2 = box2->transform()->position();
    Vector3 u[3], w[3];
    box1->GetAxes(u);
    box2->GetAxes(w);
    const Vector3 A3 = box1->size * 0.5f;
    const Vector3 B3 = box2->size * 0.5f;
    const float A[3] = {A3.x, A3.y, A3.z};
    const float B[3] = {B3.x, B3.y, B3.z};
    const Vector3 p = p2 - p1;
    const float pp[3] = {Vector3::Dot(u[0], p), Vector3::Dot(u[1], p), Vector3::Dot(u[2], p)};
    float R[3][3], Q[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R[i][j] is the cosine between box1's axis i and box2's axis j; its absolute value in
            // Q projects half-extents onto an axis.
            R[i][j] = Vector3::Dot(u[i], w[j]);
            Q[i][j] = std::fabs(R[i][j]);
        }

    AxisSearch axis;
    // Two aligned unit cubes with box2 0.9 up the z axis score -1 on x and y and -0.1 on z, so
    // code 3 wins with a depth of 0.1.
    for (int i = 0; i < 3; ++i)
        if (!axis.Face(pp[i], A[i] + Q[i][0] * B[0] + Q[i][1] * B[1] + Q[i][2] * B[2], u[i], i + 1)) return 0;
    for (int j = 0; j < 3; ++j)
        if (!axis.Face(Vector3::Dot(w[j], p), A[0] * Q[0][j] + A[1] * Q[1][j] + A[2] * Q[2][j] + B[j], w[j], j + 4))
            return 0;
    // Edge axes u_a x w_b, codes 7 + 3a + b; the table reads R and Q 1-based, hence the index shifts.
    for (int b = 0; b < 3; ++b) {
        const int b1 = (b + 1) % 3, b2 = (b + 2) % 3;
        const int lo = b1 < b2 ? b1 : b2, hi = b1 < b2 ? b2 : b1;
        // The braces hold u[0] x w[b] in box1's frame, and expr1 is its dot product with pp. The
        // edges' own half-lengths A[0] and B[b] are absent because the axis is perpendicular to
        // both. The next two loops do the same for u[1] and u[2].
        if (!axis.Edge(pp[2] * R[1][b] - pp[1] * R[2][b], A[1] * Q[2][b] + A[2] * Q[1][b] + B[lo] * Q[0][hi] + B[hi] * Q[0][lo],
                       {0, -R[2][b], R[1][b]}, u, 7 + b))
            return 0;
    }
    for (int b = 0; b < 3; ++b) {
        const int b1 = (b + 1) % 3, b2 = (b + 2) % 3;
        const int lo = b1 < b2 ? b1 : b2, hi = b1 < b2 ? b2 : b1;
        if (!axis.Edge(pp[0] * R[2][b] - pp[2] * R[0][b], A[0] * Q[2][b] + A[2] * Q[0][b] + B[lo] * Q[1][hi] + B[hi] * Q[1][lo],
                       {R[2][b], 0, -R[0][b]}, u, 10 + b))
            return 0;
    }
    for (int b = 0; b < 3; ++b) {
        const int b1 = (b + 1) % 3, b2 = (b + 2) % 3;
        const int lo = b1 < b2 ? b1 : b2, hi = b1 < b2 ? b2 : b1;
        if (!axis.Edge(pp[1] * R[0][b] - pp[0] * R[1][b], A[0] * Q[1][b] + A[1] * Q[0][b] + B[lo] * Q[2][hi] + B[hi] * Q[2][lo],
                       {-R[1][b], R[0][b], 0}, u, 13 + b))
            return 0;
    }
    // A NaN position fails every comparison in the search, so no axis is rejected or chosen and
    // the code stays 0.
    if (axis.code == 0) return 0;
    normal = axis.normal;
    depth = -axis.s;
    const int code = axis.code;

    if (code > 6) {
        // Edge against edge: one point midway between the closest points of the two edges.
        Vector3 pa = p1;
        // Picks box1's corner farthest along the normal, and below box2's corner farthest against
        // it. Along the touching edge itself the dot product is about zero and either end will do,
        // since alpha and beta then slide the points along their edges.
        for (int j = 0; j < 3; ++j) pa += u[j] * (Vector3::Dot(normal, u[j]) > 0 ? A[j] : -A[j]);
        Vector3 pb = p2;
        for (int j = 0; j < 3; ++j) pb += w[j] * (Vector3::Dot(normal, w[j]) > 0 ? -B[j] : B[j]);
        // Undoes 7 + 3a + b: code 12 gives 5, so u[1] and w[2].
        const Vector3& ua = u[(code - 7) / 3];
        const Vector3& ub = w[(code - 7) % 3];
        float alpha, beta;
        dLineClosestApproach(pa, ua, pb, ub, alpha, beta);
        pa += ua * alpha;
        pb += ub * beta;
        contacts.push_back({(pa + pb) * 0.5f, Vector3{}, depth, 0, 0});
        return_code = code;
        return 1;
    }

    // Face contact: the face of the axis is the reference face, the other box's most anti-parallel face the
    // incident one, clipped to the reference face.
    const bool onBox1 = code <= 3;
    const Vector3* Ra = onBox1 ? u : w;
    const Vector3* Rb = onBox1 ? w : u;
    const Vector3 pa = onBox1 ? p1 : p2;
    const Vector3 pb = onBox1 ? p2 : p1;
    const float* Sa = onBox1 ? A : B;
    const float* Sb = onBox1 ? B : A;
    // Points out of the reference box toward the other, whichever box that is.
    const Vector3 normal2 = onBox1 ? normal : -normal;
    const float nr[3] = {Vector3::Dot(normal2, Rb[0]), Vector3::Dot(normal2, Rb[1]), Vector3::Dot(normal2, Rb[2])};
    const float anr[3] = {std::fabs(nr[0]), std::fabs(nr[1]), std::fabs(nr[2])};
    int lanr, a1, a2;
    // Finds the incident box's axis most nearly parallel to the normal; a1 and a2 are the two that
    // span its face.
    if (anr[1] > anr[0]) {
        if (anr[1] > anr[2]) {
            lanr = 1, a1 = 0, a2 = 2;
        } else {
            lanr = 2, a1 = 0, a2 = 1;
        }
    } else if (anr[0] > anr[2]) {
        lanr = 0, a1 = 1, a2 = 2;
    } else {
        lanr = 2, a1 = 0, a2 = 1;
    }
    // Centre of the incident face relative to the reference box's centre: the face on the side
    // that looks back at the reference box. For the two cubes above, 0.9 - 0.5 = 0.4 along z.
    const Vector3 c = nr[lanr] >= 0 ? pb - pa - Rb[lanr] * Sb[lanr] : pb - pa + Rb[lanr] * Sb[lanr];
    const int codeN = onBox1 ? code - 1 : code - 4;
    const int code1 = codeN == 0 ? 1 : 0;
    const int code2 = codeN == 2 ? 1 : 2;
    const float c1 = Vector3::Dot(c, Ra[code1]), c2 = Vector3::Dot(c, Ra[code2]);
    const float m11 = Vector3::Dot(Ra[code1], Rb[a1]), m12 = Vector3::Dot(Ra[code1], Rb[a2]);
    const float m21 = Vector3::Dot(Ra[code2], Rb[a1]), m22 = Vector3::Dot(Ra[code2], Rb[a2]);
    const float k1 = m11 * Sb[a1], k2 = m21 * Sb[a1], k3 = m12 * Sb[a2], k4 = m22 * Sb[a2];
    // The incident face's corners in the reference face's two axes. They must go round the
    // outline, since clipping joins neighbours.
    const Vector2 quad[4] = {{c1 - k1 - k3, c2 - k2 - k4},
                             {c1 - k1 + k3, c2 - k2 + k4},
                             {c1 + k1 + k3, c2 + k2 + k4},
                             {c1 + k1 - k3, c2 + k2 - k4}};
    Vector2 clipped[8];
    const int n = intersectRectQuad({Sa[code1], Sa[code2]}, quad, clipped);
    if (n < 1) return 0;
    // For unit, perpendicular axes the determinant's size is the cosine between the two face
    // normals. Choosing the largest component keeps it at 1 / sqrt(3) or more, so the division is
    // well conditioned.
    const float det = 1 / (m11 * m22 - m12 * m21);
    int retained = 0;
    for (int j = 0; j < n; ++j) {
        const float x = clipped[j].x - c1, y = clipped[j].y - c2;
        // Inverts the projection: kk1 and kk2 are distances along the incident face's own axes,
        // which lift the clipped point back into 3D.
        const float kk1 = det * (m22 * x - m12 * y);
        const float kk2 = det * (m11 * y - m21 * x);
        const Vector3 point = c + Rb[a1] * kk1 + Rb[a2] * kk2;
        // Depth below the reference face, 0.5 - 0.4 = 0.1 for the cubes. Points above the face are
        // dropped, so a tilted box may keep fewer than were clipped.
        const float pointDepth = Sa[codeN] - Vector3::Dot(normal2, point);
        if (pointDepth < 0) continue;
        contacts.push_back({point + pa, Vector3{}, pointDepth, 0, 0});
        ++retained;
    }
    if (retained == 0) return 0;
    return_code = code;
    return retained;
}

}  // namespace GV
