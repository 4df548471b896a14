/*
 * Casts a ray of finite length against boxes, planes and spheres, adding at most one contact per
 * pair. Collide dispatches through a static switch, built in SetUpAtCreation, to one test per
 * shape. The tests share a convention: t is the distance from the origin to the hit, a hit beyond
 * the length is ignored, and the contact's depth is the length left over, L - t.
 */
#include "physics/collision/GVRayCollider.h"

#include <cfloat>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVPlaneCollider.h"
#include "physics/collision/GVSphereCollider.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVRayCollider);

using engine::Vector3;

void GVRayCollider::SetUpAtCreation() {
    GVCollider::SetUpAtCreation();
    // Shared by all rays, so only the first one created builds the switches.
    if (canHandleCollisionSwtich) return;
    canHandleCollisionSwtich = std::make_unique<CanHandleCollisionSwitch>();
    canHandleCollisionSwtich->Case<GVBoxCollider>([](GVBoxCollider*) { return true; })
        .Case<GVPlaneCollider>([](GVPlaneCollider*) { return true; })
        .Case<GVSphereCollider>([](GVSphereCollider*) { return true; })
        .Default(false);
    collideSwitch = std::make_unique<CollideSwitch>();
    collideSwitch
        ->Case<GVBoxCollider>([](GVCollider* a, GVBoxCollider* b, std::vector<GVContactGeom>& contacts) {
            return dCollideRayBox(static_cast<GVRayCollider*>(a), b, contacts);
        })
        .Case<GVPlaneCollider>([](GVCollider* a, GVPlaneCollider* b, std::vector<GVContactGeom>& contacts) {
            return dCollideRayPlane(static_cast<GVRayCollider*>(a), b, contacts);
        })
        .Case<GVSphereCollider>([](GVCollider* a, GVSphereCollider* b, std::vector<GVContactGeom>& contacts) {
            return dCollideRaySphere(static_cast<GVRayCollider*>(a), b, contacts);
        })
        .Default(0);
}

void GVRayCollider::InitAfterResetScales() {
    GVCollider::InitAfterResetScales();
    auto* line = GetComponent<engine::LineRenderer>();
    if (!line) return;
    // Local space lets the line follow the object. Its end is fixed from length at this moment; a
    // later change to length does not move it.
    line->useWorldSpace = false;
    line->setPositionCount(2);
    line->SetPosition(0, Vector3{});
    line->SetPosition(1, {0, 0, length});
}

bool GVRayCollider::CanHandleCollision(GVCollider* other) { return canHandleCollisionSwtich->Switch(other); }

int GVRayCollider::Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms) {
    return collideSwitch->Switch(this, other, contactGeoms);
}

// The ray runs along local z, so the other two factors have no effect. Each call multiplies again,
// so a scale must be baked once.
void GVRayCollider::BakeScale(const Vector3& s) { length *= s.z; }

GVRayCollider::GVRay GVRayCollider::GetRay() const {
    const Vector3 o = transform()->position();
    return {o, o + transform()->forward() * length};
}

void GVRayCollider::GetRay(engine::Ray& ray, float& len) const {
    ray = engine::Ray(transform()->position(), transform()->forward());
    len = length;
}

int GVRayCollider::dCollideRayBox(GVRayCollider* ray1, GVBoxCollider* box2, std::vector<GVContactGeom>& contacts) {
    engine::Ray ray;
    float L;
    ray1->GetRay(ray, L);
    Vector3 R[3];
    box2->GetAxes(R);
    const Vector3 h3 = box2->size * 0.5f;
    const float h[3] = {h3.x, h3.y, h3.z};
    const Vector3 d = ray.origin - box2->transform()->position();
    float s[3], v[3], sign[3];
    for (int i = 0; i < 3; ++i) {
        // The ray's origin and direction in the box's own frame, where each pair of faces is a
        // simple interval from -h to h.
        s[i] = Vector3::Dot(R[i], d);
        v[i] = Vector3::Dot(R[i], ray.direction);
        // Mirror each axis so the ray runs in its positive direction; sign turns the face normal back.
        if (v[i] < 0) {
            s[i] = -s[i];
            v[i] = -v[i];
            sign[i] = 1;
        } else {
            sign[i] = -1;
        }
    }
    // Misses at once if the origin is past the far face, or short of the near face and not moving
    // toward it. An axis with v = 0 that gets through lies between its faces, so the loop below
    // can skip it instead of dividing by zero.
    for (int i = 0; i < 3; ++i)
        if ((s[i] < -h[i] && v[i] <= 0) || s[i] > h[i]) return 0;
    if (v[0] == 0 && v[1] == 0 && v[2] == 0) return 0;
    float lo = -FLT_MAX, hi = FLT_MAX;
    int nlo = 0, nhi = 0;
    for (int i = 0; i < 3; ++i) {
        if (v[i] == 0) continue;
        // The ray is inside the box from the latest entry, lo, to the earliest exit, hi. With
        // half-extents of 1, an origin at x = -3 and direction +x, lo is 2 and hi is 4.
        float k = (-h[i] - s[i]) / v[i];
        if (k > lo) {
            lo = k;
            nlo = i;
        }
        k = (h[i] - s[i]) / v[i];
        if (k < hi) {
            hi = k;
            nhi = i;
        }
    }
    if (lo > hi) return 0;
    // From outside the entry face; from inside the exit face.
    const float t = lo >= 0 ? lo : hi;
    const int j = lo >= 0 ? nlo : nhi;
    if (t < 0 || t > L) return 0;
    // In that example with L = 5 the hit is at x = -1, with normal -x and depth 3. From the box's
    // centre lo is -1, so t is hi = 1 and the normal is again -x, facing back along the ray.
    contacts.push_back({ray.GetPoint(t), R[j] * sign[j], L - t, 0, 0});
    return 1;
}

int GVRayCollider::dCollideRayPlane(GVRayCollider* ray1, GVPlaneCollider* plane2,
                                    std::vector<GVContactGeom>& contacts) {
    engine::Ray ray;
    float L;
    ray1->GetRay(ray, L);
    const engine::Plane plane = plane2->GetPlane();
    // The origin's height above the plane, negated. At height 2 looking straight down, num is -2
    // and k is -1, so t is 2.
    const float num = -plane.distance - Vector3::Dot(plane.normal, ray.origin);
    // An origin strictly below the plane sees its underside.
    const float sign = num > 0 ? -1.0f : 1.0f;
    const float k = Vector3::Dot(plane.normal, ray.direction);
    // A ray parallel to the plane never makes a contact, even when it lies in it.
    if (k == 0) return 0;
    const float t = num / k;
    if (t < 0 || t > L) return 0;
    contacts.push_back({ray.GetPoint(t), plane.normal * sign, L - t, 0, 0});
    return 1;
}

int GVRayCollider::dCollideRaySphere(GVRayCollider* ray1, GVSphereCollider* sphere2,
                                     std::vector<GVContactGeom>& contacts) {
    return ray_sphere_helper(ray1, sphere2->transform()->position(), sphere2->radius, contacts);
}

int GVRayCollider::ray_sphere_helper(GVRayCollider* ray1, const Vector3& centre, float radius,
                                     std::vector<GVContactGeom>& contacts) {
    engine::Ray ray;
    float L;
    ray1->GetRay(ray, L);
    const Vector3 q = ray.origin - centre;
    const float B = Vector3::Dot(q, ray.direction);
    // Positive when the origin is outside the sphere, negative when inside.
    const float C = Vector3::Dot(q, q) - radius * radius;
    // With a unit direction the hits solve t * t + 2Bt + C = 0, so t = -B ± sqrt(B * B - C). An
    // origin 3 in front of a unit sphere's centre has B = -3 and C = 8, giving hits at 2 and 4.
    float k = B * B - C;
    if (k < 0) return 0;
    k = std::sqrt(k);
    float t = -B - k;
    // The nearer hit is behind the origin, so either the origin is inside and the farther one
    // counts, or both are behind and the ray misses.
    if (t < 0) {
        t = -B + k;
        if (t < 0) return 0;
    }
    if (t > L) return 0;
    const Vector3 pos = ray.GetPoint(t);
    // From inside the sphere the normal points inwards, back along the ray.
    const float sign = C < 0 ? -1.0f : 1.0f;
    contacts.push_back({pos, Vector3::Normalize(pos - centre) * sign, L - t, 0, 0});
    return 1;
}

}  // namespace GV
