/*
 * Collides a triangle mesh with boxes, spheres and wheels. A pair enters through Collide, which
 * picks a routine by the other collider's type; that routine asks the mesh asset for nearby
 * triangles, brings them to world space one at a time and runs the exact test on each. Queries go
 * to the asset in its unscaled frame, while the tests work on scaled world corners, so worldScale
 * and its inverse have to agree. The candidate list and the triangle arrays are reused storage,
 * valid until the next query or fetch.
 */
#include "physics/collision/GVTrimeshCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVSphereCollider.h"
#include "physics/collision/GVTrimeshBoxColliderData.h"
#include "physics/collision/GVWheelCollider.h"
#include "physics/dynamics/GVMassBehaviour.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVTrimeshCollider);

using engine::Vector3;

void GVTrimeshCollider::SetUpAtCreation() {
    GVCollider::SetUpAtCreation();
    // The tables are static and shared by all mesh colliders, so the first one created fills them
    // and later ones leave here.
    if (canHandleCollisionSwtich) return;
    canHandleCollisionSwtich = std::make_unique<CanHandleCollisionSwitch>();
    canHandleCollisionSwtich->Case<GVBoxCollider>([](GVBoxCollider*) { return true; })
        .Case<GVSphereCollider>([](GVSphereCollider*) { return true; })
        .Case<GVWheelCollider>([](GVWheelCollider*) { return true; })
        .Default(false);
    // Should cover the same types as the table above: a type accepted there but absent here would
    // fall to the default and report no contacts.
    collideSwitch = std::make_unique<CollideSwitch>();
    collideSwitch
        ->Case<GVBoxCollider>([](GVCollider* a, GVBoxCollider* b, std::vector<GVContactGeom>& contacts) {
            // The cast holds because Collide passes its own this pointer as the first argument.
            return dCollideBTL(static_cast<GVTrimeshCollider*>(a), b, contacts);
        })
        .Case<GVSphereCollider>([](GVCollider* a, GVSphereCollider* b, std::vector<GVContactGeom>& contacts) {
            return dCollideSTL(static_cast<GVTrimeshCollider*>(a), b, contacts);
        })
        .Case<GVWheelCollider>([](GVCollider* a, GVWheelCollider* b, std::vector<GVContactGeom>& contacts) {
            return dCollideWTL(static_cast<GVTrimeshCollider*>(a), b, contacts);
        })
        .Default(0);
}

void GVTrimeshCollider::InitAfterResetScales() {
    GVCollider::InitAfterResetScales();
    // Has to follow a change of worldScale, and before any collision query, or the asset would be
    // searched in the wrong place. No component of the scale may be zero.
    inverseWorldScale = {1 / worldScale.x, 1 / worldScale.y, 1 / worldScale.z};
    auto* mb = GetComponent<GVMassBehaviour>();
    if (!mb || mb->computeMode == GVMassBehaviour::ComputeMode::DoNotCompute) return;
    // The triangles play no part in the mass: it is the box of the platform collider.
    auto* box = GetComponent<engine::BoxCollider>();
    if (!box) {
        engine::Log::Warning("GVTrimeshCollider on \"" + sceneObject()->name() +
                             "\" has a mass behaviour but no box collider to take the mass from");
        return;
    }
    if (mb->computeMode == GVMassBehaviour::ComputeMode::ValueIsFinalMass)
        mb->mass.SetBoxTotal(mb->value, box->size());
    else
        mb->mass.SetBox(mb->value, box->size());
}

// Dereferences the shared table, so SetUpAtCreation must have run first, as it must for Collide.
bool GVTrimeshCollider::CanHandleCollision(GVCollider* other) { return canHandleCollisionSwtich->Switch(other); }

int GVTrimeshCollider::Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms) {
    return collideSwitch->Switch(this, other, contactGeoms);
}

// The collision routines call this before touching data, so a collider without a mesh reports no
// contacts instead of following a null pointer.
bool GVTrimeshCollider::HasData() {
    if (data && !data->cells.empty()) return true;
    if (!reportedMissingData)
        engine::Log::Error("GVTrimeshCollider on \"" + sceneObject()->name() + "\" has no built mesh asset");
    reportedMissingData = true;
    return false;
}

// Divides the scale out of the box: with a scale of 2 on x, a centre at 4 with extent 1 becomes a
// centre at 2 with extent 0.5.
const std::vector<int32_t>& GVTrimeshCollider::GetTouchedPrimitives(const engine::Bounds& boundsInTrimeshSpace) {
    engine::Bounds unscaled;
    unscaled.center = Vector3::Scale(boundsInTrimeshSpace.center, inverseWorldScale);
    unscaled.extents = Vector3::Scale(boundsInTrimeshSpace.extents, inverseWorldScale);
    return data->GetTouchedPrimitives(unscaled);
}

// The index is not checked and must come from the asset's own triangle list. The pointers handed
// back lead into this collider's members, so the next call overwrites what they show.
void GVTrimeshCollider::FetchTriangle(int _triangleIndex, const Vector3*& _dv, const uint16_t*& _indices) {
    const GVTrimeshData::Triangle& t = data->triangles[_triangleIndex];
    const uint16_t corners[3] = {t.i0, t.i1, t.i2};
    const engine::Transform* placed = transform();
    for (int k = 0; k < 3; ++k) {
        // The scale is applied before the transform, because it stretches the mesh along the
        // object's own axes.
        dv[k] = placed->TransformPoint(Vector3::Scale(data->vertices[corners[k]], worldScale));
        indices[k] = corners[k];
    }
    _dv = dv.data();
    _indices = indices.data();
}

int GVTrimeshCollider::dCollideBTL(GVTrimeshCollider* triMesh, GVBoxCollider* boxGeom,
                                   std::vector<GVContactGeom>& contacts) {
    if (!triMesh->HasData()) return 0;
    TrimeshBoxColliderData query;
    query.SetupInitialContext(boxGeom, contacts);
    // The box's bounds are taken in the mesh object's frame, which is where GetTouchedPrimitives
    // expects them.
    const std::vector<int32_t>& candidates =
        triMesh->GetTouchedPrimitives(boxGeom->GetBounds(triMesh->transform()->worldToLocalMatrix()));
    int32_t numContacts0 = 0;
    for (int32_t t : candidates) {
        const Vector3* dv;
        const uint16_t* ids;
        triMesh->FetchTriangle(t, dv, ids);
        // The running count goes back in as the next triangle's starting point, which keeps tags
        // set for earlier triangles intact.
        numContacts0 = query.TestCollisionForSingleTriangle(numContacts0, t, dv);
    }
    return query.m_NumContacts;
}

int GVTrimeshCollider::dCollideSTL(GVTrimeshCollider* triMesh, GVSphereCollider* sphereGeom,
                                   std::vector<GVContactGeom>& contacts) {
    if (!triMesh->HasData()) return 0;
    const std::vector<int32_t>& candidates =
        triMesh->GetTouchedPrimitives(sphereGeom->GetBounds(triMesh->transform()->worldToLocalMatrix()));
    int count = 0;
    for (int32_t t : candidates) {
        const Vector3* dv;
        const uint16_t* ids;
        triMesh->FetchTriangle(t, dv, ids);
        dCollideSTL(dv, t, sphereGeom, contacts, count);
    }
    return count;
}

// Finds the triangle point closest to the centre, then reports the overlap along the face normal
// rather than along the line to the centre. The contact normal is minus the face normal, pointing
// from the sphere into the mesh.
void GVTrimeshCollider::dCollideSTL(const Vector3* dv, int triIndex, GVSphereCollider* sphereGeom,
                                    std::vector<GVContactGeom>& contacts, int& outTriCount) {
    const Vector3 c = sphereGeom->transform()->position();
    const float r = sphereGeom->radius;
    const Vector3& T0 = dv[0];
    const Vector3 e0 = dv[1] - T0;
    const Vector3 e1 = dv[2] - T0;
    Vector3 n = Vector3::Cross(e0, e1);
    const float length = n.magnitude();
    // Leaves before the division below, which needs a non-zero length.
    if (length == 0) return;
    n = n / length;
    // One-sided: a centre behind the plane collides with nothing, however deep.
    if (Vector3::Dot(n, c) - Vector3::Dot(n, T0) < 0) return;
    float depth, u, v;
    if (!GetContactData(c, r, T0, e0, e1, depth, u, v) || depth < 0) return;
    const Vector3 p = T0 * (1 - u - v) + dv[1] * u + dv[2] * v;
    const Vector3 dir = c - p;
    const float distance = dir.magnitude();
    // A centre on the triangle itself has no direction to project: the full depth acts along the normal.
    const float proj = distance > 0 ? Vector3::Dot(dir, n) / distance : 1.0f;
    if (proj < 0) return;
    contacts.push_back({p, -n, depth * proj, triIndex, -1});
    ++outTriCount;
}

int GVTrimeshCollider::dCollideWTL(GVTrimeshCollider* triMesh, GVWheelCollider* wheel,
                                   std::vector<GVContactGeom>& contacts) {
    // Segment ids are built from vertex indices, which mean something within one mesh only, so the
    // shared list must be emptied for every pair. Doing it before the data check also leaves no
    // old ids behind on an early return.
    GVWheelCollider::s_collidedSegments.clear();
    if (!triMesh->HasData()) return 0;
    const std::vector<int32_t>& candidates =
        triMesh->GetTouchedPrimitives(wheel->GetBounds(triMesh->transform()->worldToLocalMatrix()));
    int saving = 0;
    int result = 0;
    for (int32_t t : candidates) {
        const Vector3* dv;
        const uint16_t* ids;
        triMesh->FetchTriangle(t, dv, ids);
        result += dCollideWTL(dv, ids, GVWheelCollider::s_collidedSegments, wheel, contacts, saving);
    }
    return result;
}

// Edges go first and are tested even when the hub is behind the face. The returned number must
// match what was appended, as the caller adds it up.
int GVTrimeshCollider::dCollideWTL(const Vector3* dv, const uint16_t* indices, std::vector<uint32_t>& collidedSegments,
                                   GVWheelCollider* wheel, std::vector<GVContactGeom>& contacts, int& saving) {
    const Vector3 n = Vector3::Normalize(Vector3::Cross(dv[1] - dv[0], dv[2] - dv[0]));
    int result = 0;
    for (int k = 0; k < 3; ++k) {
        const int next = (k + 1) % 3;
        // The id ignores direction, so neighbouring triangles that run along a shared edge in
        // opposite directions agree: corners 7 and 3 give 3 + 7 * 65536 = 458755 either way.
        const uint32_t id = getSegmentId(indices[k], indices[next]);
        if (std::find(collidedSegments.begin(), collidedSegments.end(), id) != collidedSegments.end()) {
            ++saving;
            continue;
        }
        result += wheel->CollideWithSegment(dv[k], dv[next], contacts);
        // Recorded whether or not the edge touched the wheel, so a miss is not tested again
        // either.
        collidedSegments.push_back(id);
    }
    // A triangle without area has no face to meet; its edges were tested above.
    if (n.sqrMagnitude() == 0) return result;
    engine::Plane plane;
    plane.normal = n;
    // With this sign, n . p + distance is the height of a point above the face, zero at dv[0].
    plane.distance = -Vector3::Dot(n, dv[0]);
    if (Vector3::Dot(n, wheel->transform()->position()) + plane.distance < 0) return result;
    const int np = wheel->CollideWithPlane(plane, contacts, dv);
    result += np;
    // Counts back np entries from the end, relying on the plane test to append exactly as many
    // contacts as it returns. The guard keeps a negative result from wrapping round to a huge
    // unsigned offset.
    for (size_t i = contacts.size() - static_cast<size_t>(np > 0 ? np : 0); i < contacts.size(); ++i)
        contacts[i].normal = -n;
    return result;
}

// Minimises the squared distance, a quadratic in s and t, over s >= 0, t >= 0 and s + t <= 1. The
// signs of the unconstrained minimum tell which edge or corner to fall back to. For corner (0, 0,
// 0), unit edges along x and y and a centre at (0.25, 0.25, 0.5), s and t are both 0.25 and q is
// 0.25, so the distance is 0.5.
bool GVTrimeshCollider::GetContactData(const Vector3& C, float r, const Vector3& P, const Vector3& E0,
                                       const Vector3& E1, float& dist, float& u, float& v) {
    const Vector3 D = P - C;
    const float a = Vector3::Dot(E0, E0), b = Vector3::Dot(E0, E1), c = Vector3::Dot(E1, E1);
    const float d = Vector3::Dot(D, E0), e = Vector3::Dot(D, E1), f = Vector3::Dot(D, D);
    const float det = std::fabs(a * c - b * b);
    // Still multiplied by det here, which is why the sum is compared with det and not with 1; the
    // division is put off until the interior case needs it.
    float s = b * e - c * d;
    float t = b * d - a * e;
    float q;
    // The squared distance at the current s and t, which must be final, without the factor det,
    // when this is called.
    auto interior = [&] { return s * (a * s + b * t + 2 * d) + t * (b * s + c * t + 2 * e) + f; };
    // Along edge E0 (t = 0) and edge E1 (s = 0), from the corner P.
    auto onEdge0 = [&] {
        t = 0;
        if (d >= 0) {
            s = 0, q = f;
        } else if (-d >= a) {
            s = 1, q = a + 2 * d + f;
        } else {
            s = -d / a, q = d * s + f;
        }
    };
    auto onEdge1 = [&] {
        s = 0;
        if (e >= 0) {
            t = 0, q = f;
        } else if (-e >= c) {
            t = 1, q = c + 2 * e + f;
        } else {
            t = -e / c, q = e * t + f;
        }
    };
    if (s + t <= det) {
        if (s < 0) {
            // Beyond the corner P on both sides: a negative d means the distance still falls along
            // E0, so that edge holds the closest point; otherwise E1 is searched.
            if (t < 0 && d < 0) {
                t = 0;
                if (-d >= a) {
                    s = 1, q = a + 2 * d + f;
                } else {
                    s = -d / a, q = d * s + f;
                }
            } else {
                onEdge1();
            }
        } else if (t < 0) {
            onEdge0();
        } else if (det == 0) {
            // An infinite distance makes a triangle without area fail the radius test below.
            s = 0, t = 0, q = std::numeric_limits<float>::infinity();
        } else {
            s /= det, t /= det, q = interior();
        }
    } else if (s < 0) {
        // Beyond E1 and the third edge at once. If the distance falls when moving from the end of
        // E1 along the third edge, that edge is searched, otherwise E1. With unit edges along x
        // and y, a centre at (-0.5, 2, 0) gives p0 = 0.5 and p1 = -1, so the closest point is the
        // corner s = 0, t = 1.
        const float p0 = b + d, p1 = c + e;
        if (p1 > p0) {
            const float num = p1 - p0, m = a - 2 * b + c;
            if (num >= m) {
                s = 1, t = 0, q = a + 2 * d + f;
            } else {
                s = num / m, t = 1 - s, q = interior();
            }
        } else {
            s = 0;
            if (p1 <= 0) {
                t = 1, q = c + 2 * e + f;
            } else if (e >= 0) {
                t = 0, q = f;
            } else {
                t = -e / c, q = e * t + f;
            }
        }
    } else if (t < 0) {
        // The mirror image of the case above, with E0 in place of E1 and the roles of s and t
        // exchanged.
        const float p0 = b + e, p1 = a + d;
        if (p1 > p0) {
            const float num = p1 - p0, m = a - 2 * b + c;
            if (num >= m) {
                t = 1, s = 0, q = c + 2 * e + f;
            } else {
                t = num / m, s = 1 - t, q = interior();
            }
        } else {
            t = 0;
            if (p1 <= 0) {
                s = 1, q = a + 2 * d + f;
            } else if (d >= 0) {
                s = 0, q = f;
            } else {
                s = -d / a, q = d * s + f;
            }
        }
    } else {
        // Beyond the third edge, where s + t = 1; num / m is the position along it, m being its
        // squared length. With unit edges along x and y and a centre at (1, 1, 0), num is 1 and m
        // is 2, so s and t are both 0.5.
        const float num = c + e - b - d;
        if (num <= 0) {
            s = 0, t = 1, q = c + 2 * e + f;
        } else {
            const float m = a - 2 * b + c;
            if (num >= m) {
                s = 1, t = 0, q = a + 2 * d + f;
            } else {
                s = num / m, t = 1 - s, q = interior();
            }
        }
    }
    // Rounding can leave q slightly below zero when the centre lies on the triangle, and the
    // absolute value keeps the root defined.
    dist = std::sqrt(std::fabs(q));
    u = s;
    v = t;
    // A centre exactly one radius away still counts as touching, with penetration 0.
    if (dist > r) return false;
    dist = r - dist;
    return true;
}

}  // namespace GV
