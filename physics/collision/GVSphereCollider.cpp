/*
 * Finds sphere contacts by comparing distances with radii, appends them to the caller's list and
 * returns how many were added. Creation fills two type switches shared by the class, through which
 * a sphere or box partner reaches its routine. A sphere component takes its radius at
 * initialisation, so that step comes before the tests, and its mass is worked out from the same
 * radius. Normals point toward this sphere, and depth is the length of the overlap.
 */
#include "physics/collision/GVSphereCollider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/SphereCollider.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVRayCollider.h"
#include "physics/dynamics/GVMassBehaviour.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVSphereCollider);

using engine::Vector3;

engine::Collider* GVSphereCollider::AddPlatformCollider() { return sceneObject()->AddComponent<engine::SphereCollider>(); }

void GVSphereCollider::SetUpAtCreation() {
    GVCollider::SetUpAtCreation();
    // The switches are static, so the first sphere created builds them for the rest and later ones
    // stop here.
    if (canHandleCollisionSwtich) return;
    canHandleCollisionSwtich = std::make_unique<CanHandleCollisionSwitch>();
    canHandleCollisionSwtich->Case<GVSphereCollider>([](GVSphereCollider*) { return true; })
        .Case<GVBoxCollider>([](GVBoxCollider*) { return true; })
        .Default(false);
    collideSwitch = std::make_unique<CollideSwitch>();
    collideSwitch
        ->Case<GVSphereCollider>([](GVCollider* a, GVSphereCollider* b, std::vector<GVContactGeom>& contacts) {
            return static_cast<GVSphereCollider*>(a)->CollideWithSphere(b, contacts);
        })
        .Case<GVBoxCollider>([](GVCollider* a, GVBoxCollider* b, std::vector<GVContactGeom>& contacts) {
            return dCollideSphereBox(static_cast<GVSphereCollider*>(a), b, contacts);
        })
        .Default(0);
}

void GVSphereCollider::InitAfterResetScales() {
    GVCollider::InitAfterResetScales();
    // The radius is read before the mass, which is computed from it. Without a platform sphere the
    // radius keeps its earlier value.
    if (auto* sphere = GetComponent<engine::SphereCollider>()) radius = sphere->radius();
    auto* mb = GetComponent<GVMassBehaviour>();
    if (!mb) return;
    using Mode = GVMassBehaviour::ComputeMode;
    if (mb->computeMode == Mode::ValueIsFinalMass)
        mb->mass.SetSphereTotal(mb->value, radius);
    else if (mb->computeMode == Mode::ValueIsDensity)
        mb->mass.SetSphere(mb->value, radius);
}

bool GVSphereCollider::CanHandleCollision(GVCollider* other) { return canHandleCollisionSwtich->Switch(other); }

int GVSphereCollider::Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms) {
    return collideSwitch->Switch(this, other, contactGeoms);
}

engine::Bounds GVSphereCollider::GetBounds(const engine::Matrix4x4& worldToTriMesh) const {
    // The centre alone goes through the matrices; the extents come straight from the radius, since
    // turning a sphere does not change them.
    const Vector3 centre = (worldToTriMesh * transform()->localToWorldMatrix()).MultiplyPoint(Vector3{});
    return engine::Bounds(centre, Vector3(radius, radius, radius) * 2.0f);
}

int GVSphereCollider::CollideWithSphere(GVSphereCollider* sphere, std::vector<GVContactGeom>& contactGeoms) {
    const Vector3 other = sphere->transform()->position();
    const Vector3 d = transform()->position() - other;
    // Negative when the spheres overlap: radii 1 and 0.5 with centres 1.2 apart give -0.3, so the
    // contact gets depth 0.3.
    const float sep = d.magnitude() - (radius + sphere->radius);
    if (sep >= 0) return 0;
    // Coincident centres leave no direction: the normal stays zero.
    const Vector3 n = Vector3::Normalize(d);
    contactGeoms.push_back({other + n * sphere->radius, n, -sep, 0, 0});
    return 1;
}

int GVSphereCollider::CollideWithPoint(const Vector3& point, std::vector<GVContactGeom>& contactGeoms) {
    const Vector3 d = transform()->position() - point;
    const float dist = d.magnitude();
    if (dist - radius >= 0) return 0;
    contactGeoms.push_back({point, Vector3::Normalize(d), radius - dist, 0, 0});
    return 1;
}

int GVSphereCollider::CollideWithRay(GVRayCollider* ray, std::vector<GVContactGeom>& contactGeoms) {
    engine::Ray segment;
    float length;
    ray->GetRay(segment, length);
    const Vector3 o = segment.origin;
    const Vector3 f = segment.direction;
    const float t = Vector3::Dot(f, transform()->position() - o);
    // If the nearest point is on the segment but outside the sphere, both ends are farther away
    // and miss too. The ends matter when t is off the segment: with radius 1, an origin 0.2 past
    // the centre and length 0.5, both are inside, with depths 0.8 and 0.3.
    if (t >= 0 && t <= length && CollideWithPoint(o + f * t, contactGeoms) == 1) return 1;
    return CollideWithPoint(o, contactGeoms) + CollideWithPoint(o + f * length, contactGeoms);
}

int GVSphereCollider::dCollideSphereBox(GVSphereCollider* sphere1, GVBoxCollider* box2,
                                        std::vector<GVContactGeom>& contacts) {
    const Vector3 c = sphere1->transform()->position();
    const Vector3 b = box2->transform()->position();
    Vector3 u[3];
    box2->GetAxes(u);
    const Vector3 half = box2->size * 0.5f;
    const float l[3] = {half.x, half.y, half.z};
    const float r = sphere1->radius;
    const Vector3 p = c - b;
    bool border = false;
    float t[3];
    // Clamping turns t into the box point nearest the sphere's centre, in box axes. A centre
    // exactly on a face is not clamped and so counts as inside.
    for (int i = 0; i < 3; ++i) {
        t[i] = Vector3::Dot(p, u[i]);
        if (t[i] < -l[i]) {
            t[i] = -l[i];
            border = true;
        }
        if (t[i] > l[i]) {
            t[i] = l[i];
            border = true;
        }
    }
    if (!border) {
        // The centre is inside the box: push out through the nearest face (ties keep the lower axis).
        float min = l[0] - std::fabs(t[0]);
        int k = 0;
        for (int i = 1; i < 3; ++i) {
            const float face = l[i] - std::fabs(t[i]);
            if (face < min) {
                min = face;
                k = i;
            }
        }
        // With half extents 1, 2, 3 and t = (0.5, -1.8, 0), the face distances are 0.5, 0.2 and 3,
        // so the normal is -u[1] and the depth 0.2 + r. Adding r brings the whole sphere out, not
        // just its centre.
        contacts.push_back({c, t[k] > 0 ? u[k] : -u[k], min + r, 0, 0});
        return 1;
    }
    const Vector3 q = u[0] * t[0] + u[1] * t[1] + u[2] * t[2];
    const Vector3 rr = p - q;
    const float depth = r - rr.magnitude();
    // Exact touching still gives a contact, of depth 0, unlike the sphere-sphere test.
    if (depth < 0) return 0;
    contacts.push_back({q + b, Vector3::Normalize(rr), depth, 0, 0});
    return 1;
}

}  // namespace GV
