/*
 * Tests spheres and boxes against an infinite plane by reducing both to points. Collide dispatches
 * through a static switch, which SetUpAtCreation must have built, to CollideWithSphere or
 * CollideWithBox, and these pass candidate points to CollideWithPoint, which appends the contacts.
 */
#include "physics/collision/GVPlaneCollider.h"

#include "engine/core/Transform.h"
#include "physics/collision/GVBoxCollider.h"
#include "physics/collision/GVSphereCollider.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVPlaneCollider);

using engine::Vector3;

void GVPlaneCollider::SetUpAtCreation() {
    GVCollider::SetUpAtCreation();
    // Both switches are shared by all planes and built together, so testing one is enough.
    if (canHandleCollisionSwtich) return;
    canHandleCollisionSwtich = std::make_unique<CanHandleCollisionSwitch>();
    canHandleCollisionSwtich->Case<GVSphereCollider>([](GVSphereCollider*) { return true; })
        .Case<GVBoxCollider>([](GVBoxCollider*) { return true; })
        .Default(false);
    collideSwitch = std::make_unique<CollideSwitch>();
    collideSwitch
        ->Case<GVSphereCollider>([](GVCollider* a, GVSphereCollider* b, std::vector<GVContactGeom>& contacts) {
            return static_cast<GVPlaneCollider*>(a)->CollideWithSphere(b, contacts);
        })
        .Case<GVBoxCollider>([](GVCollider* a, GVBoxCollider* b, std::vector<GVContactGeom>& contacts) {
            return static_cast<GVPlaneCollider*>(a)->CollideWithBox(b, contacts);
        })
        .Default(0);
}

bool GVPlaneCollider::CanHandleCollision(GVCollider* other) { return canHandleCollisionSwtich->Switch(other); }

int GVPlaneCollider::Collide(GVCollider* other, std::vector<GVContactGeom>& contactGeoms) {
    return collideSwitch->Switch(this, other, contactGeoms);
}

int GVPlaneCollider::CollideWithPoint(const engine::Plane& plane, const Vector3& point,
                                      std::vector<GVContactGeom>& contactGeoms) {
    // Signed height above the plane. With normal (0, 1, 0) and distance 0, the point (2, -0.3, 1)
    // gives -0.3: a contact of depth 0.3 with normal (0, -1, 0). A point exactly on the plane
    // gives none.
    const float dist = Vector3::Dot(plane.normal, point) + plane.distance;
    if (dist >= 0) return 0;
    contactGeoms.push_back({point, -plane.normal, -dist, 0, 0});
    return 1;
}

int GVPlaneCollider::CollideWithSphere(GVSphereCollider* sphere, std::vector<GVContactGeom>& contactGeoms) {
    // The deepest point alone decides. A centre 0.3 above the plane with radius 0.5 puts it at
    // -0.2; a sphere wholly below still collides, as the plane has no thickness.
    const Vector3 lowest = sphere->transform()->position() - transform()->up() * sphere->radius;
    return CollideWithPoint(GetPlane(), lowest, contactGeoms);
}

int GVPlaneCollider::CollideWithBox(GVBoxCollider* box2, std::vector<GVContactGeom>& contacts) {
    const engine::Plane plane = GetPlane();
    const Vector3 c = box2->transform()->position();
    Vector3 u[3];
    box2->GetAxes(u);
    const Vector3 size = box2->size;
    int n = 0;
    // Factors of half turn the full edge lengths into offsets from the centre, and the sum counts
    // the corners that made a contact.
    for (float e : {-0.5f, 0.5f})
        for (float b : {-0.5f, 0.5f})
            for (float a : {-0.5f, 0.5f})
                n += CollideWithPoint(plane, c + u[0] * (size.x * a) + u[1] * (size.y * b) + u[2] * (size.z * e), contacts);
    return n;
}

}  // namespace GV
