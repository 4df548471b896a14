/*
 * Answers 2D ray queries by testing the registered colliders one by one, without a physics engine.
 * Cast filters them by layer and trigger flag, and RayCollider turns the ray into each collider's
 * own frame for RayBox or RayCircle, then turns the normal back to world space. Raycast keeps the
 * nearest hit, RaycastAll the whole list sorted by distance.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/PhysicsSettings.h"

namespace engine {
namespace {

struct Hit {
    float distance;
    Vector2 normal;
};

Vector2 Rotate(Vector2 v, float c, float s) { return {c * v.x - s * v.y, s * v.x + c * v.y}; }

/// Ray against an axis-aligned box around the origin; `inside` is set for a ray starting in it.
bool RayBox(Vector2 o, Vector2 d, Vector2 half, float maxDistance, Hit& hit, bool& inside) {
    // The edge counts as inside. The hit is left unfilled here; RayCollider fills it for both
    // shapes.
    inside = std::fabs(o.x) <= half.x && std::fabs(o.y) <= half.y;
    if (inside) return true;
    // Narrows the stretch of ray that lies between both pairs of sides. From (-3, 0) along (1, 0)
    // with half size (1, 1), x gives 2 to 4 and y sets no bound, so the hit is at 2 with normal
    // (-1, 0).
    float tNear = -Maths::Infinity, tFar = Maths::Infinity;
    int axis = 0;
    for (int i = 0; i < 2; ++i) {
        // A ray parallel to this pair of sides would divide by almost zero: it either misses or is
        // not bounded by them.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    // The start is outside, so a negative entry means the box lies behind it.
    if (tNear < 0.0f || tNear > maxDistance) return false;
    hit.distance = tNear;
    hit.normal = Vector2::zero;
    hit.normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

// Solves for the first point at distance r from the centre; d must have unit length. From (-5, 0)
// along (1, 0) with r = 2: c = 21, b = -5, disc = 4, so t = 5 - 2 = 3.
bool RayCircle(Vector2 o, Vector2 d, float r, float maxDistance, Hit& hit, bool& inside) {
    float c = Vector2::Dot(o, o) - r * r;
    inside = c <= 0.0f;
    if (inside) return true;
    float b = Vector2::Dot(o, d);
    float disc = b * b - c;
    // From outside, a ray heading away from the centre cannot hit, and a negative disc means it
    // passes by.
    if (b > 0.0f || disc < 0.0f) return false;
    float t = -b - std::sqrt(disc);
    if (t > maxDistance) return false;
    hit.distance = t;
    hit.normal = (o + d * t).normalized();
    return true;
}

/// The collider against the ray, in world x and y.
bool RayCollider(const Collider2D& collider, Vector2 origin, Vector2 dir, float maxDistance, Hit& hit) {
    const Transform* t = collider.transform();
    Vector3 right = t->rotation() * Vector3::right;
    float angle = std::atan2(right.y, right.x);
    float c = std::cos(angle), s = std::sin(angle);
    Vector3 scale3 = t->lossyScale();
    Vector2 scale{scale3.x, scale3.y};
    Vector2 center = Vector2(t->position()) + Rotate(Vector2::Scale(collider.offset, scale), c, s);
    // Only the rotation is undone and the scale goes into the shape's size instead, so distances
    // found here are world distances.
    Vector2 o = Rotate(origin - center, c, -s), d = Rotate(dir, c, -s);
    bool inside = false, found = false;
    if (auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) {
        Vector2 half{std::fabs(box->size.x * scale.x) * 0.5f, std::fabs(box->size.y * scale.y) * 0.5f};
        found = RayBox(o, d, half, maxDistance, hit, inside);
    } else if (auto* circle = dynamic_cast<const CircleCollider2D*>(&collider)) {
        // The circle stays round under uneven scale: radius 0.5 with scale (2, -3) becomes 1.5.
        float r = std::fabs(circle->radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
        found = RayCircle(o, d, r, maxDistance, hit, inside);
    }
    if (!found) return false;
    if (inside) {
        if (!detail::PhysicsSettings::Get().queriesStartInColliders2D) return false;
        hit.distance = 0.0f;
        // No surface was crossed, so the normal simply faces back along the ray.
        hit.normal = -dir;
        return true;
    }
    hit.normal = Rotate(hit.normal, c, s);
    return true;
}

std::vector<RaycastHit2D> Cast(Vector2 origin, Vector2 direction, float distance, int layerMask, bool nearestOnly) {
    std::vector<RaycastHit2D> hits;
    Vector2 dir = direction.normalized();
    // Written as a negation so that a NaN distance is refused along with negative ones.
    if (dir == Vector2::zero || !(distance >= 0.0f)) return hits;
    bool triggers = detail::PhysicsSettings::Get().queriesHitTriggers2D;
    float limit = distance;
    for (Collider2D* c : detail::Colliders2D::all()) {
        if (!((layerMask >> c->sceneObject()->layer()) & 1) || (c->isTrigger && !triggers)) continue;
        Hit hit;
        if (!RayCollider(*c, origin, dir, limit, hit)) continue;
        RaycastHit2D h;
        h.point = origin + dir * hit.distance;
        h.normal = hit.normal;
        h.distance = hit.distance;
        // A hit at 2.5 on a ray of length 10 gives 0.25; an infinite or zero length has no usable
        // ratio and gives 0.
        h.fraction = std::isfinite(distance) && distance > 0.0f ? hit.distance / distance : 0.0f;
        h.collider = c;
        if (nearestOnly) {
            // On a tie the collider that comes first in Colliders2D stays.
            if (!hits.empty() && !(hit.distance < hits[0].distance)) continue;
            hits.assign(1, h);
            // Later colliders now have to be hit within this distance.
            limit = hit.distance;
        } else {
            hits.push_back(h);
        }
    }
    // Stable, so hits at equal distance keep the order of Colliders2D.
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace

bool Physics2D::queriesHitTriggers() { return detail::PhysicsSettings::Get().queriesHitTriggers2D; }
void Physics2D::setQueriesHitTriggers(bool value) {
    detail::EnsurePhysicsHooks();
    detail::PhysicsSettings::Get().queriesHitTriggers2D = value;
}
bool Physics2D::queriesStartInColliders() { return detail::PhysicsSettings::Get().queriesStartInColliders2D; }
void Physics2D::setQueriesStartInColliders(bool value) {
    detail::EnsurePhysicsHooks();
    detail::PhysicsSettings::Get().queriesStartInColliders2D = value;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    auto hits = Cast(origin, direction, distance, layerMask, true);
    return hits.empty() ? RaycastHit2D{} : hits[0];
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return Cast(origin, direction, distance, layerMask, false);
}

}  // namespace engine
