/*
 * Answers rays, sphere overlaps and convex sweeps against the colliders of the physics world.
 * Raycast and OverlapSphere call Prepare, gather Bullet objects from the broad phase by box,
 * expand them to colliders with ForEachCollider, filter by layer and trigger, then test exactly:
 * primitives with the shape formulas, convex meshes through Bullet, triangle meshes through their
 * tree. Ties and lists are settled by collider id, so results do not hang on broad phase order.
 * Sweep instead hands a moving shape to Bullet's convex sweep, with a filter of its own, and does
 * not call Prepare.
 */
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/CookedMesh.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::detail {
namespace {

/// Collects the objects whose boxes the ray crosses.
struct RayCandidates final : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>& out;
    RayCandidates(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& out_) : out(out_) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to an axis has no finite inverse there; the large constant stands in
            // for the division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
            // The signs tell Bullet's box test which side of a box the ray enters first on each
            // axis.
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // As `dir` has unit length, this is the ray's length, beyond which boxes are not reported.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct BoxCandidates final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>& out;
    explicit BoxCandidates(std::vector<const btCollisionObject*>& out_) : out(out_) {}
    bool process(const btBroadphaseProxy* proxy) override {
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

/// The nearest front face a ray crosses in a triangle tree.
struct NearestTriangle final : btTriangleRaycastCallback {
    bool found = false;
    int triangle = -1;
    btVector3 normal;
    NearestTriangle(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int, int triangleIndex) override {
        found = true;
        triangle = triangleIndex;
        normal = hitNormalLocal;
        // Shrinking the fraction makes Bullet report only nearer triangles from now on, so the
        // last one recorded is the nearest.
        m_hitFraction = hitFraction;
        return hitFraction;
    }
};

/// Whether any triangle of a scaled tree comes within a sphere (all in the mesh's unscaled frame but `center`,
/// `radius` and the tested triangles, which are scaled).
struct TouchingTriangle final : btTriangleCallback {
    Vector3 center, scale;
    float radius;
    bool found = false;
    void processTriangle(btVector3* v, int, int) override {
        // The tree walk cannot be stopped from here, so the remaining triangles are passed over
        // cheaply.
        if (found) return;
        Vector3 a = Vector3::Scale(FromBt(v[0]), scale), b = Vector3::Scale(FromBt(v[1]), scale);
        Vector3 c = Vector3::Scale(FromBt(v[2]), scale);
        // Compares squared lengths, which needs no root; a triangle just touching the sphere
        // counts.
        found = (ClosestPointOnTriangle(center, a, b, c) - center).sqrMagnitude() <= radius * radius;
    }
};

/// The nearest obstacle of a sweep that the mover is heading into (it may slide along or leave what it touches).
struct SweepResult final : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    const SimObject* mover;
    btVector3 direction;
    SweepResult(const btVector3& from, const btVector3& to, const btCollisionObject* self_, const SimObject* mover_)
        : ClosestConvexResultCallback(from, to), self(self_), mover(mover_), direction((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const SimObject* sim = SimOf(object);
        // Replaces Bullet's own group filter: triggers never block, and each side's layers must be
        // accepted by the other.
        return object != self && sim && !sim->trigger && (sim->layerBits & mover->collidesWith) &&
               (mover->layerBits & sim->collidesWith);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                         : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // The normal points from the obstacle to the mover. Moving down (0, -1, 0) onto a floor
        // with normal (0, 1, 0) gives -1 and counts; along a wall with normal (1, 0, 0) it gives 0
        // and is skipped. Returning the current fraction leaves the search as it was.
        if (n.dot(direction) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

// Callers check UsableScale first, as a zero component would give an infinity.
Vector3 SafeInverse(Vector3 s) { return {1.0f / s.x, 1.0f / s.y, 1.0f / s.z}; }

bool UsableScale(Vector3 s) { return s.x != 0.0f && s.y != 0.0f && s.z != 0.0f; }

/// The colliders a Bullet object stands for.
template <class F>
void ForEachCollider(const btCollisionObject* object, F&& f) {
    // A compound's colliders are reached through its owner's solids; an object with neither
    // `single` nor an owner yields nothing.
    const SimObject* sim = SimOf(object);
    if (!sim) return;
    if (sim->single) {
        f(*sim->single);
    } else if (sim->owner) {
        for (ColliderState* c : sim->owner->solids) f(*c);
    }
}

}  // namespace

// Gives the frame queries test a shape in, from the most direct source there is: the collider's
// own Bullet object, then its body, then the transform itself.
btTransform PhysicsWorld::ShapeTransform(const ColliderState& c) const {
    if (c.object) return c.object->getWorldTransform();
    if (c.body) {
        // A kinematic body with a target is queried where its transform has already been put, not
        // where Bullet still has it until the next step.
        const btTransform& body = c.body->hasTarget ? c.body->target : c.body->body->getWorldTransform();
        return c.childIndex >= 0 ? body * c.body->compound->getChildTransform(c.childIndex) : body;
    }
    return ToBt(ShapeFrame(c.geometry, {c.transform->position(), c.transform->rotation()}));
}

// Tests one collider exactly. The ray is moved into the shape's frame by a rotation and a
// translation only, so distances measured there hold in the world too. On a miss only the triangle
// fields of `hit` have been reset.
bool PhysicsWorld::RaycastCollider(ColliderState& c, Vector3 origin, Vector3 direction, float maxDistance,
                                   RaycastHit& hit) {
    const ShapeGeometry& g = c.geometry;
    if (!c.shape) return false;
    btTransform frame = ShapeTransform(c);
    Quaternion rotation = FromBt(frame.getRotation());
    Vector3 position = FromBt(frame.getOrigin());
    Quaternion toLocal = Quaternion::Inverse(rotation);
    Vector3 o = toLocal * (origin - position), d = toLocal * direction;
    LocalHit local;
    bool found = false;
    // Cleared up front so that only a triangle mesh hit carries triangle data.
    hit.triangleIndex = -1;
    hit.textureCoord = Vector2::zero;
    hit.barycentricCoordinate = Vector3::zero;
    switch (g.kind) {
        case ShapeKind::Box: found = RayBox(o, d, g.halfExtents, maxDistance, local); break;
        case ShapeKind::Sphere: found = RaySphere(o, d, g.radius, maxDistance, local); break;
        case ShapeKind::Capsule: found = RayCapsule(o, d, g.radius, g.halfHeight, g.axis, maxDistance, local); break;
        case ShapeKind::ConvexMesh: {
            // Bullet's single-object test takes world positions, so this case uses the original
            // ray rather than the local one.
            btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            // A temporary object, never added to the world, that gives the test something to
            // report its hit against.
            btCollisionObject probe;
            probe.setCollisionShape(c.shape.get());
            probe.setWorldTransform(frame);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), &probe, c.shape.get(), frame,
                                            result);
            // A hit at the origin is a ray that starts inside.
            if (result.hasHit() && result.m_closestHitFraction > 1e-6f) {
                found = true;
                // The fraction runs over the whole ray: 0.25 of a ray of 40 is a distance of 10.
                local.distance = result.m_closestHitFraction * maxDistance;
                // Taken into the shape's frame because the common code at the end turns every
                // normal back to the world.
                local.normal = toLocal * FromBt(result.m_hitNormalWorld).normalized();
            }
            break;
        }
        case ShapeKind::TriangleMesh: {
            if (!UsableScale(g.scale)) return false;
            Vector3 inv = SafeInverse(g.scale);
            // The tree holds unscaled vertices, so both ends of the ray are unscaled instead.
            // Scaling is linear, so a hit halfway along this segment is also halfway along the
            // real ray, and the fraction needs no correction.
            Vector3 from = Vector3::Scale(o, inv), to = Vector3::Scale(o + d * maxDistance, inv);
            NearestTriangle nearest(ToBt(from), ToBt(to));
            g.mesh->tree->performRaycast(&nearest, ToBt(from), ToBt(to));
            if (!nearest.found) break;
            found = true;
            local.distance = nearest.m_hitFraction * maxDistance;
            // Normals scale by the inverse: with scale (2, 1, 1), a face with normal (1, 1, 0)
            // leans to (0.5, 1, 0) before normalizing. Scaling by the scale itself would tilt it
            // the wrong way.
            local.normal = Vector3::Scale(FromBt(nearest.normal), inv).normalized();
            if (Vector3::Dot(local.normal, d) > 0.0f) local.normal = -local.normal;
            const CookedMesh& m = *g.mesh;
            int t = nearest.triangle;
            int ia = m.indices[3 * t], ib = m.indices[3 * t + 1], ic = m.indices[3 * t + 2];
            // Weights are worked out in the unscaled frame, beside the stored vertices; scaling
            // does not change them.
            Vector3 p = from + (to - from) * nearest.m_hitFraction;
            Vector3 a = m.Vertex(ia), b = m.Vertex(ib), cc = m.Vertex(ic);
            Vector3 n = Vector3::Cross(b - a, cc - a);
            // This is the squared length of the cross product, the divisor the weights need, not
            // the triangle's area.
            float area = Vector3::Dot(n, n);
            // A triangle without area would divide by zero, so all the weight stays on its first
            // vertex.
            Vector3 bary{1, 0, 0};
            if (area > 0.0f) {
                // Each weight is the share of the triangle opposite its vertex: at `b` the result
                // is (0, 1, 0), at the centroid a third each.
                float wb = Vector3::Dot(Vector3::Cross(p - a, cc - a), n) / area;
                float wc = Vector3::Dot(Vector3::Cross(b - a, p - a), n) / area;
                bary = {1.0f - wb - wc, wb, wc};
            }
            hit.triangleIndex = t;
            hit.barycentricCoordinate = bary;
            if (!m.uv.empty()) hit.textureCoord = m.uv[ia] * bary.x + m.uv[ib] * bary.y + m.uv[ic] * bary.z;
            break;
        }
        case ShapeKind::None: break;
    }
    if (!found) return false;
    hit.distance = local.distance;
    hit.point = origin + direction * local.distance;
    hit.normal = (rotation * local.normal).normalized();
    hit.collider_ = c.collider;
    return true;
}

// Returns whether anything was hit. With `nearest`, each hit shortens the ray for the colliders
// after it, so a list gathered in the same call would lack farther hits; with `all` alone every
// candidate is tested at full length.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool hitTriggers,
                           RaycastHit* nearest, std::vector<RaycastHit>* all) {
    Prepare();
    direction = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused along with a negative one.
    if (direction == Vector3::zero || !(maxDistance >= 0.0f)) return false;
    // An unbounded ray ends where the world does, keeping hit fractions precise.
    btVector3 worldMin, worldMax;
    broadphase_->getBroadphaseAabb(worldMin, worldMax);
    if (worldMin.x() > worldMax.x()) return false;
    float reach = 0.0f;
    for (int i = 0; i < 8; ++i) {
        btVector3 corner(i & 1 ? worldMax.x() : worldMin.x(), i & 2 ? worldMax.y() : worldMin.y(),
                         i & 4 ? worldMax.z() : worldMin.z());
        // The farthest corner of the world's box bounds every possible hit. From the centre of a
        // box reaching 10 each way it is about 17.3 away, so an infinite ray is cut to about 18.3
        // while one of 5 stays 5.
        reach = std::max(reach, (corner - ToBt(origin)).length());
    }
    float length = std::min(maxDistance, reach + 1.0f);
    static std::vector<const btCollisionObject*> candidates;  // main thread only; its room kept from ray to ray
    candidates.clear();
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * length);
    RayCandidates rays(from, to, candidates);
    broadphase_->rayTest(from, to, rays);
    bool any = false;
    uint32_t nearestId = 0;
    for (const btCollisionObject* object : candidates) {
        ForEachCollider(object, [&](ColliderState& c) {
            // The mask has one bit per layer: layer 3 passes with a mask of 8.
            if (!((layerMask >> c.layer) & 1) || (c.collider->isTrigger() && !hitTriggers)) return;
            RaycastHit hit;
            float limit = nearest && any ? nearest->distance : length;
            if (!RaycastCollider(c, origin, direction, limit, hit)) return;
            if (all) all->push_back(hit);
            // At equal distance the lower id wins, whichever candidate came first.
            if (nearest && (!any || hit.distance < nearest->distance ||
                            (hit.distance == nearest->distance && c.id < nearestId))) {
                *nearest = hit;
                nearestId = c.id;
            }
            any = true;
        });
    }
    if (all) {
        // Nearest first, then by collider: an insertion sort of the few hits (a stable sort would take a buffer).
        auto before = [](const RaycastHit& a, const RaycastHit& b) {
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.collider()->link_.state->id < b.collider()->link_.state->id;
        };
        // The sort covers the whole vector, so entries the caller left in it are mixed in with the
        // new hits.
        for (size_t i = 1; i < all->size(); ++i)
            for (size_t j = i; j > 0 && before((*all)[j], (*all)[j - 1]); --j) std::swap((*all)[j], (*all)[j - 1]);
    }
    return any;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers) {
    Prepare();
    std::vector<Collider*> out;
    // Refuses negative and NaN radii; zero is allowed and tests a point.
    if (!(radius >= 0.0f)) return out;
    std::vector<const btCollisionObject*> candidates;
    BoxCandidates boxes(candidates);
    btVector3 r(radius, radius, radius);
    broadphase_->aabbTest(ToBt(center) - r, ToBt(center) + r, boxes);
    std::vector<ColliderState*> found;
    for (const btCollisionObject* object : candidates) {
        ForEachCollider(object, [&](ColliderState& c) {
            if (!((layerMask >> c.layer) & 1) || (c.collider->isTrigger() && !hitTriggers) || !c.shape) return;
            btTransform frame = ShapeTransform(c);
            Quaternion toLocal = Quaternion::Inverse(FromBt(frame.getRotation()));
            // The shape's frame has no scale, so only the centre is converted and the radius is
            // used as it is.
            Vector3 p = toLocal * (center - FromBt(frame.getOrigin()));
            const ShapeGeometry& g = c.geometry;
            bool touches = false;
            switch (g.kind) {
                case ShapeKind::Box: touches = SphereTouchesBox(p, radius, g.halfExtents); break;
                case ShapeKind::Sphere: touches = SphereTouchesSphere(p, radius, g.radius); break;
                case ShapeKind::Capsule:
                    touches = SphereTouchesCapsule(p, radius, g.radius, g.halfHeight, g.axis);
                    break;
                case ShapeKind::ConvexMesh: {
                    // The radius is kept above zero so that a point query still gives Bullet a
                    // sphere to work with.
                    btSphereShape sphere(std::max(radius, 1e-4f));
                    btVoronoiSimplexSolver simplex;
                    btGjkEpaPenetrationDepthSolver depth;
                    btGjkPairDetector gjk(&sphere, static_cast<btConvexShape*>(c.shape.get()), &simplex, &depth);
                    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
                    input.m_transformA = btTransform(btQuaternion::getIdentity(), ToBt(center));
                    input.m_transformB = frame;
                    btPointCollector result;
                    gjk.getClosestPoints(input, result, nullptr);
                    // The distance is negative when the two overlap, which the penetration solver
                    // makes measurable: 0.1 deep gives -0.1 and passes. The small allowance
                    // accepts bare contact despite rounding.
                    touches = result.m_hasResult && result.m_distance <= 1e-4f;
                    break;
                }
                case ShapeKind::TriangleMesh: {
                    if (!UsableScale(g.scale)) break;
                    TouchingTriangle test;
                    test.center = p;
                    test.scale = g.scale;
                    test.radius = radius;
                    Vector3 inv = SafeInverse(g.scale);
                    // The sphere's box is unscaled to search the tree. A negative scale swaps its
                    // corners: with x scale -2, 2 and 6 become -1 and -3, so Min and Max put them
                    // back in order.
                    Vector3 a = Vector3::Scale(p - Vector3::one * radius, inv), b = Vector3::Scale(p + Vector3::one * radius, inv);
                    g.mesh->tree->processAllTriangles(&test, ToBt(Vector3::Min(a, b)), ToBt(Vector3::Max(a, b)));
                    touches = test.found;
                    break;
                }
                case ShapeKind::None: break;
            }
            if (touches) found.push_back(&c);
        });
    }
    // Broad phase order is arbitrary; sorting by id lists colliders in the order they were first
    // enabled.
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (ColliderState* c : found) out.push_back(c->collider);
    return out;
}

// Moves the mover's shape from `from` to `to` and reports the first obstacle it heads into.
// `fraction` is the share of the path covered: 0.25 of a path of 4 is a stop after 1. When it
// returns false, `fraction` and `normal` are left untouched.
bool PhysicsWorld::Sweep(ColliderState& mover, Vector3 from, Vector3 to, float& fraction, Vector3& normal) {
    // Bullet can sweep only convex shapes, and the cast below relies on this check.
    if (!mover.shape || !mover.shape->isConvex()) return false;
    // Both ends have identity rotation, so the shape is swept upright whatever its object's
    // rotation.
    btTransform start(btQuaternion::getIdentity(), ToBt(from)), end(btQuaternion::getIdentity(), ToBt(to));
    SweepResult result(start.getOrigin(), end.getOrigin(), mover.object.get(), &mover.sim);
    dynamics_->convexSweepTest(static_cast<btConvexShape*>(mover.shape.get()), start, end, result);
    if (!result.hasHit()) return false;
    fraction = result.m_closestHitFraction;
    normal = FromBt(result.m_hitNormalWorld).normalized();
    return true;
}

}  // namespace engine::detail
