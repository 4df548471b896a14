#include "physics/collision/GVWheelCollider.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVPlaneCollider.h"
#include "physics/collision/GVRayCollider.h"
#include "physics/collision/GVSphereCollider.h"
#include "physics/dynamics/DebugLines.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVMassBehaviour.h"
#include "physics/dynamics/IGVUtilsEditor.h"
#include "physics/dynamics/Vector3Extension.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVWheelCollider);

using engine::Vector3;

namespace {

constexpr int kSegmentSamples = 100;
// Samples are numbered 1000 to 1099 in a contact's side2, which keeps them apart from the 0 that
// plane contacts carry.
constexpr int kFirstSampleId = 1000;
constexpr float kSampleStep = 0.06283186f;  // 2 pi / 100
constexpr float kTwoPi = 6.2831855f;

/// A proxy sphere: its object is inactive and its components disabled, so it never wakes, never registers with
/// the world and never reaches the platform's trigger detection; wheel queries only place and size it.
GVSphereCollider* MakeProxy(const char* name) {
    GVEngine* world = GVEngine::Instance();
    engine::SceneObject* go =
        world ? engine::SceneObject::Create(name, world->transform()) : engine::SceneObject::Create(name);
    // Deactivated before any component is added, so the components join an object that is already
    // inactive.
    go->SetActive(false);
    go->AddComponent<engine::SphereCollider>()->setEnabled(false);
    auto* sphere = go->AddComponent<GVSphereCollider>();
    sphere->setEnabled(false);
    return sphere;
}

}  // namespace

// The platform's shape is a plain sphere around the wheel; InitAfterResetScales sets its radius.
engine::Collider* GVWheelCollider::AddPlatformCollider() { return sceneObject()->AddComponent<engine::SphereCollider>(); }

void GVWheelCollider::SetUpAtCreation() {
    GVCollider::SetUpAtCreation();
    EnsureProxies();
    if (!canHandleCollisionSwtich) BuildTables();
}

void GVWheelCollider::EnsureProxies() {
    // The proxies live under the world object and go with its scene; the next wheel or query makes new ones.
    if (!sphereColliderA) sphereColliderA = MakeProxy("WheelHelperA");
    if (!sphereColliderB) sphereColliderB = MakeProxy("WheelHelperB");
}

// The two tables name the same five types and must be kept in step: a type in the first alone
// would be accepted and then yield 0 contacts. The casts to GVWheelCollider hold because Collide
// passes this as the first argument.
void GVWheelCollider::BuildTables() {
    canHandleCollisionSwtich = std::make_unique<CanHandleCollisionSwitch>();
    canHandleCollisionSwtich->Case<GVPlaneCollider>([](GVPlaneCollider*) { return true; })
        .Case<GVSphereCollider>([](GVSphereCollider*) { return true; })
        .Case<GVWheelCollider>([](GVWheelCollider*) { return true; })
        .Case<GVBoxCollider>([](GVBoxCollider*) { return true; })
        .Case<GVRayCollider>([](GVRayCollider*) { return true; })
        .Default(false);
    collideSwitch = std::make_unique<CollideSwitch>();
    collideSwitch
        ->Case<GVPlaneCollider>([](GVCollider* a, GVPlaneCollider* b, std::vector<GVContactGeom>& contacts) {
            // A null triangle means the plane is unbounded, so no contact is dropped for lying
            // outside a face.
            return static_cast<GVWheelCollider*>(a)->CollideWithPlane(b->GetPlane(), contacts, nullptr);
        })
        .Case<GVSphereCollider>([](GVCollider* a, GVSphereCollider* b, std::vector<GVContactGeom>& contacts) {
            return FakeCollideWheelSphere(static_cast<GVWheelCollider*>(a), b, contacts);
        })
        .Case<GVWheelCollider>([](GVCollider* a, GVWheelCollider* b, std::vector<GVContactGeom>& contacts) {
            return FakeCollideWheelWheel(static_cast<GVWheelCollider*>(a), b, contacts);
        })
        .Case<GVBoxCollider>([](GVCollider* a, GVBoxCollider* b, std::vector<GVContactGeom>& contacts) {
            return FakeCollideWheelBox(static_cast<GVWheelCollider*>(a), b, contacts);
        })
        .Case<GVRayCollider>([](GVCollider* a, GVRayCollider* b, std::vector<GVContactGeom>& contacts) {
            return FakeCollideWheelRay(static_cast<GVWheelCollider*>(a), b, contacts);
        })
        .Default(0);
}

void GVWheelCollider::InitAfterResetScales() {
    GVCollider::InitAfterResetScales();
    if (auto* mb = GetComponent<GVMassBehaviour>()) {
        using Mode = GVMassBehaviour::ComputeMode;
        // Reads value either as the total mass or as a density; in any other mode the mass is left
        // as it is. Both calls use the current r and s, so the mass has to be set again when those
        // change.
        if (mb->computeMode == Mode::ValueIsFinalMass)
            mb->mass.SetTorusTotal(mb->value, 2, r, s);
        else if (mb->computeMode == Mode::ValueIsDensity)
            mb->mass.SetTorus(mb->value, 2, r, s);
    }
    // Without an editor the mesh is just assigned to the object and not saved as an asset. 40 by
    // 20 segments give 800 vertices and 1600 triangles.
    if (generateMesh) GenerateMesh(40, 20, nullptr);
    // r + s is the distance from the hub to the outermost point of the tube, so the sphere
    // encloses the whole wheel.
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->setRadius(r + s);
}

bool GVWheelCollider::CanHandleCollision(GVCollider* other) { return canHandleCollisionSwtich->Switch(other); }

int GVWheelCollider::Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms) {
    return collideSwitch->Switch(this, other, contactGeoms);
}

// Moves and resizes a shared sphere to enclose the wheel: r = 0.4 and s = 0.1 give a radius of
// 0.5. The handle must be live, so callers run EnsureProxies first, and the result holds just
// until the same proxy is placed again.
GVSphereCollider* GVWheelCollider::PlaceProxy(const engine::Handle<GVSphereCollider>& proxy,
                                              const GVWheelCollider* wheel) {
    // Only the position matters to the sphere tests: the rotation is left as it is.
    GVSphereCollider* sphere = proxy.get();
    sphere->transform()->setPosition(wheel->transform()->position());
    sphere->radius = wheel->r + wheel->s;
    return sphere;
}

int GVWheelCollider::FakeCollideWheelSphere(GVWheelCollider* a, GVSphereCollider* b,
                                            std::vector<GVContactGeom>& contactGeoms) {
    EnsureProxies();
    return PlaceProxy(sphereColliderA, a)->CollideWithSphere(b, contactGeoms);
}

int GVWheelCollider::FakeCollideWheelWheel(GVWheelCollider* a, GVWheelCollider* b,
                                           std::vector<GVContactGeom>& contactGeoms) {
    EnsureProxies();
    GVSphereCollider* proxyA = PlaceProxy(sphereColliderA, a);
    // The second wheel needs its own proxy, since both positions must be in place during the one
    // test.
    return proxyA->CollideWithSphere(PlaceProxy(sphereColliderB, b), contactGeoms);
}

int GVWheelCollider::FakeCollideWheelBox(GVWheelCollider* a, GVBoxCollider* b,
                                         std::vector<GVContactGeom>& contactGeoms) {
    EnsureProxies();
    return GVSphereCollider::dCollideSphereBox(PlaceProxy(sphereColliderA, a), b, contactGeoms);
}

int GVWheelCollider::FakeCollideWheelRay(GVWheelCollider* a, GVRayCollider* b,
                                         std::vector<GVContactGeom>& contactGeoms) {
    EnsureProxies();
    return PlaceProxy(sphereColliderA, a)->CollideWithRay(b, contactGeoms);
}

// Solves normal . x + distance = 0 along the ray. For the plane y = 1 (normal up, distance -1) and
// a ray from y = 5 straight down, den is -1 and t is (1 - 5) / -1 = 4. A parallel ray, or a plane
// behind the origin, returns false and leaves pos untouched.
bool GVWheelCollider::findIntersectionPlaneRay(const engine::Ray& ray, const engine::Plane& plane, Vector3& pos) {
    const float den = Vector3::Dot(plane.normal, ray.direction);
    if (den == 0) return false;
    const float t = (-plane.distance - Vector3::Dot(plane.normal, ray.origin)) / den;
    if (t < 0) return false;
    pos = ray.GetPoint(t);
    return true;
}

// Tests the hub and the highest and lowest points of the centre circle, adding up to three
// contacts. An upright wheel with r = 0.4, s = 0.1 and its hub 0.45 above the ground has its
// lowest circle point at 0.05, which is 0.05 below the shifted plane: one contact of depth 0.05.
// If triangle is given, it points to three corners, and points outside them are skipped.
int GVWheelCollider::CollideWithPlane(const engine::Plane& plane, std::vector<GVContactGeom>& contactGeoms,
                                      const Vector3* triangle) {
    const engine::Transform* t = transform();
    const Vector3 H = t->position();
    const Vector3 F = t->forward();
    const Vector3 N = plane.normal;
    // Shifted by the tube radius: a point below it lies less than s above the real plane.
    engine::Plane shifted;
    shifted.normal = N;
    shifted.distance = plane.distance - s;
    // Hub points below the shifted plane have no intersection along -N and stay where they are.
    auto project = [&](Vector3 p) {
        findIntersectionPlaneRay(engine::Ray(p, -N), shifted, p);
        return p;
    };
    // Projects two points on the axle, s to either side of the hub; their difference gives the
    // axle's direction along the plane.
    const Vector3 A = project(H - F * s);
    Vector3 D = A - project(H + F * s);
    // A flat wheel with both hub points above: any direction within the wheel's plane serves.
    if (D.magnitude() < fEPSILON) D = A - project(H + t->right() * s);
    // r times the plane normal's part within the wheel's plane: H + U is the top of the centre circle, H - U its
    // lowest point. Only D's part across N matters, so the projections above change nothing here.
    const Vector3 U = Vector3::Normalize(Vector3::Cross(Vector3::Cross(N, D), F)) * r;
    int count = 0;
    for (const Vector3& P : {H, H + U, H - U}) {
        const float dist = shifted.GetDistanceToPoint(P);
        if (dist < 0 && (!triangle || inside(triangle, N, P))) {
            // The contact lies s further along -N, at the deepest point of a tube-sized sphere
            // around P.
            contactGeoms.push_back({P - N * s, N, -dist, 10, 0});
            ++count;
        }
    }
    return count;
}

// Finds the ring sample closest to the edge and makes a contact if it is nearer than s. The first
// test drops edges that stay r + s or more from the hub before the costlier loop. Returns 1 for a
// touching edge even if it merged into an existing contact or was dropped as shallower, so the sum
// of the results can exceed the number of entries added.
int GVWheelCollider::CollideWithSegment(const Vector3& segAW, const Vector3& segBW,
                                        std::vector<GVContactGeom>& contactGeoms) {
    const engine::Transform* t = transform();
    const Vector3 H = t->position();
    // Written as "not below" so that the NaN of a zero-length edge rejects it too.
    if (!(lineToPointDistance(segAW, segBW, H, true) < r + s)) return 0;
    // The centre circle needs no transform in the wheel's own frame.
    const Vector3 SA = t->InverseTransformPoint(segAW);
    const Vector3 SB = t->InverseTransformPoint(segBW);
    float theta = 0;
    float dmin = FLT_MAX;
    Vector3 kept;
    int keptId = kFirstSampleId;
    // A hundred steps go once round the circle without repeating the start. At k = 25 theta is
    // about a quarter turn, the sample is close to (0, r, 0) and its id is 1025.
    for (int k = 0; k < kSegmentSamples; ++k, theta += kSampleStep) {
        const Vector3 sample(r * std::cos(theta), r * std::sin(theta), 0);
        const float d = lineToPointDistance(SA, SB, sample, true);
        // Only a strictly smaller distance replaces: of equal ones the lowest id wins.
        if (d < dmin) {
            dmin = d;
            kept = sample;
            keptId = kFirstSampleId + k;
        }
    }
    // Also rejects the case where no distance was usable: a NaN never replaces dmin, which then
    // remains FLT_MAX.
    if (!(dmin < s)) return 0;
    const Vector3 Q = t->TransformPoint(kept);
    const GVEngine* world = GVEngine::Instance();
    const bool draw = world && world->drawPhysics;
    if (draw) Vector3Extension::Draw(Q, 0.1f, engine::Color::black);
    const Vector3 E = Vector3::Normalize(segBW - segAW);
    // The foot of the perpendicular from the sample onto the line through the edge; it serves as
    // the contact position.
    const Vector3 G = segAW + E * Vector3::Dot(Q - segAW, E);
    // The edge passes the inner side of the ring, through the wheel's hole.
    if (!((G - H).magnitude() > r)) return 0;
    // The normal points from the ring sample towards the edge, and the depth is how far the edge
    // has entered the tube: s = 0.1 and dmin = 0.07 give 0.03.
    const GVContactGeom contact{G, Vector3::Normalize(G - Q), s - dmin, 11, keptId};
    // One contact per sample id, the deepest: the list belongs to this wheel and one mesh or terrain.
    for (auto it = contactGeoms.rbegin(); it != contactGeoms.rend(); ++it) {
        if (it->side2 != keptId) continue;
        if (contact.depth > it->depth) *it = contact;
        return 1;
    }
    contactGeoms.push_back(contact);
    if (draw) DebugLines::Line(segAW, segBW, engine::Color::white);
    return 1;
}

void GVWheelCollider::GenerateMesh(int nR, int nS, IGVUtilsEditor* utilsEditor) {
    // Also keeps the divisions and remainders below from dividing by zero.
    if (nR < 1 || nS < 1) {
        engine::Log::Warning("GVWheelCollider on " + name() + ": a torus mesh needs at least one segment each way, " +
                             "not " + std::to_string(nR) + " by " + std::to_string(nS));
        return;
    }
    std::vector<Vector3> vertices;
    vertices.reserve(static_cast<size_t>(nR) * nS);
    std::vector<int> triangles;
    triangles.reserve(static_cast<size_t>(nR) * nS * 6);
    for (int e = 0; e < nR; ++e) {
        const float alpha = e * kTwoPi / nR;
        const Vector3 M(r * std::cos(alpha), r * std::sin(alpha), 0);
        const Vector3 W = Vector3::Normalize(M);
        // The remainder joins the last ring segment to the first, and w1 does the same around the
        // tube, so the surface closes without duplicate vertices.
        const int e1 = (e + 1) % nR;
        for (int w = 0; w < nS; ++w) {
            const float beta = w * kTwoPi / nS;
            // Walks round the tube in the plane spanned by the outward direction W and the wheel's
            // axis. The vertex gets index e * nS + w, which the triangles below rely on.
            vertices.push_back(M + W * (s * std::cos(beta)) + Vector3::forward * (s * std::sin(beta)));
            const int w1 = (w + 1) % nS;
            // Two triangles per patch. With nS = 20, the patch at e = 0, w = 0 gives (0, 21, 1)
            // and (21, 0, 20). They share the diagonal 0 to 21 in opposite directions, so both
            // face the same way.
            triangles.insert(triangles.end(), {e * nS + w, e1 * nS + w1, e * nS + w1});
            triangles.insert(triangles.end(), {e1 * nS + w1, e * nS + w, e1 * nS + w});
        }
    }
    engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = sceneObject()->AddComponent<engine::MeshFilter>();
    auto torus = std::make_shared<engine::Mesh>();
    torus->name = "torus";
    torus->setVertices(std::move(vertices));
    torus->setTriangles(std::move(triangles));
    torus->RecalculateNormals();
    // Must come before the next statement, which moves the pointer away.
    if (utilsEditor) utilsEditor->CreateAsset(torus, "assets/Gravelin/drawstuff/meshes/torus.asset");
    filter->setSharedMesh(std::move(torus));
}

// Checks p against the three edges, with each edge normal lying in the face and pointing inwards
// if the corners run counter-clockwise around normal; the opposite winding would reject interior
// points. Height along the normal does not matter, and a point exactly on an edge counts as
// inside.
bool GVWheelCollider::inside(const Vector3* triangle, const Vector3& normal, const Vector3& p) const {
    for (int i = 0; i < 3; ++i) {
        const Vector3& start = triangle[i];
        const Vector3& end = triangle[(i + 1) % 3];
        const Vector3 edgeNormal = Vector3::Normalize(Vector3::Cross(normal, end - start));
        if (Vector3::Dot(edgeNormal, p - start) < 0) return false;
    }
    return true;
}

// For a segment, a point beyond either end gets its distance to that end; otherwise the result is
// the parallelogram's area divided by its base. From (0,0,0) to (4,0,0), the point (2,3,0) gives
// 12 / 4 = 3, and (-3,4,0) lies before the start and gives 5. A zero-length edge gives NaN, so
// callers must write their comparisons to fail on it.
float GVWheelCollider::lineToPointDistance(const Vector3& segA, const Vector3& segB, const Vector3& pointC,
                                           bool isSegment) const {
    const Vector3 AB = segB - segA;
    const Vector3 AC = pointC - segA;
    if (isSegment) {
        if (Vector3::Dot(AB, AC) < 0) return AC.magnitude();
        const Vector3 BC = pointC - segB;
        if (Vector3::Dot(-AB, BC) < 0) return BC.magnitude();
    }
    const float length = AB.magnitude();
    if (length == 0) return std::numeric_limits<float>::quiet_NaN();
    return std::fabs(Vector3::Cross(AB, AC).magnitude() / length);
}

}  // namespace GV
