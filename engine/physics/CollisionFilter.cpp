/*
 * Decides, from coarse to fine, which colliders Bullet tests against each other. BroadphaseFilter
 * and MayPair refuse whole objects before a pair is stored, Dispatcher picks the stored pairs that
 * get a narrow phase, and CompoundPartsMayMeet then settles single parts of compound bodies.
 * OnContactAdded marks the resulting points with the slots by which ContactEvents finds their
 * colliders. All of it relies on user pointers: a SimObject on collision objects, a ColliderState
 * on shapes.
 */
#include "engine/physics/CollisionFilter.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::detail {
namespace {

// A shape with no collider behind it is let through, as it has no layer or id to check.
bool CompoundPartsMayMeet(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    auto* a = static_cast<const ColliderState*>(shape0->getUserPointer());
    auto* b = static_cast<const ColliderState*>(shape1->getUserPointer());
    return !a || !b || CollidersMayMeet(*a, *b);
}

bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                    const btCollisionObjectWrapper* wrapper1, int, int) {
    ColliderState* a = ColliderOf(wrapper0);
    ColliderState* b = ColliderOf(wrapper1);
    // Slots are kept in the point itself because it outlives this call; -1 marks a side without a
    // collider.
    point.m_index0 = a ? a->slot : -1;
    point.m_index1 = b ? b->slot : -1;
    if (a && b) {
        const PhysicsMaterial& ma = a->collider->material;
        const PhysicsMaterial& mb = b->collider->material;
        // The mean replaces Bullet's default product: frictions of 0.6 and 0.2 give 0.4 rather
        // than 0.12.
        point.m_combinedFriction = 0.5f * (ma.dynamicFriction + mb.dynamicFriction);
        point.m_combinedRestitution = 0.5f * (ma.bounciness + mb.bounciness);
    }
    return true;
}

}  // namespace

bool MayPair(const SimObject& a, const SimObject& b) {
    // Both sides must accept the other's layer; one refusal is enough to drop the pair.
    if (!(a.layerBits & b.collidesWith) || !(b.layerBits & a.collidesWith)) return false;
    if (a.owner && a.owner == b.owner) return false;
    if (!a.owner && !b.owner && a.sceneObject == b.sceneObject) return false;
    // Two solids that are not dynamic cannot push each other, but a trigger on either side still
    // needs the pair to report overlaps.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    // Ignore flags are held per collider id, so a compound body passes here and its parts are
    // checked later by CollidersMayMeet.
    if (a.single && b.single) {
        PhysicsWorld* world = PhysicsWorld::Find();
        if (world && world->IsIgnored(a.single->id, b.single->id)) return false;
    }
    return true;
}

bool CollidersMayMeet(const ColliderState& a, const ColliderState& b) {
    if (!PhysicsSettings::Get().LayersCollide(a.layer, b.layer)) return false;
    PhysicsWorld* world = PhysicsWorld::Find();
    return !world || !world->IsIgnored(a.id, b.id);
}

ColliderState* ColliderOf(const btCollisionObjectWrapper* wrapper) {
    // A shape Bullet makes on the fly, such as one triangle of a mesh, has no user pointer, so the
    // search climbs to the shape that carries one.
    for (; wrapper; wrapper = wrapper->m_parent)
        if (void* p = wrapper->getCollisionShape()->getUserPointer()) return static_cast<ColliderState*>(p);
    return nullptr;
}

bool BroadphaseFilter::Full(int more) const {
    // The limit is 262144: with 262000 pairs stored, 143 more still fit, while 144 count as full.
    if (!pairs_ || pairs_->getNumOverlappingPairs() + more < kMaxOverlappingPairs) return false;
    if (!warned_)
        Log::Warning("Physics: " + std::to_string(kMaxOverlappingPairs) +
                     " pairs of colliders overlap, the most the broad phase keeps; further pairs are not made "
                     "while the pile-up lasts");
    warned_ = true;
    return true;
}

bool BroadphaseFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Read off the proxies the tree search has just visited, without a visit to the objects behind them.
    if (IsBoundsTrigger(proxy0) && IsBoundsTrigger(proxy1)) return false;
    // Asked again for pairs already made, which stay; only new ones are refused.
    if (Full(0)) return false;
    auto* a = SimOf(static_cast<btCollisionObject*>(proxy0->m_clientObject));
    auto* b = SimOf(static_cast<btCollisionObject*>(proxy1->m_clientObject));
    // A new object's proxy is tagged only once it is in the broad phase.
    return a && b && !(a->boundsTrigger && b->boundsTrigger) && MayPair(*a, *b);
}

namespace {

/// Triggers by bounds have no narrow phase (see needsCollision): their pairs are passed over on the proxies' tags.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // The pair stays in the cache without a manifold, and ContactEvents reads it from there.
    if (IsBoundsTrigger(pair.m_pProxy0) || IsBoundsTrigger(pair.m_pProxy1)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

Dispatcher::Dispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
    setNearCallback(&NearCallback);
}

bool Dispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
    const SimObject* a = SimOf(body0);
    const SimObject* b = SimOf(body1);
    // Read from the pair cache by the contact events instead.
    if ((a && a->boundsTrigger) || (b && b->boundsTrigger)) return false;
    if ((a && a->trigger) || (b && b->trigger))
        return body0->isActive() || body1->isActive() || a->movedStep == step || b->movedStep == step;
    return btCollisionDispatcher::needsCollision(body0, body1);
}

// Bullet holds these hooks as globals, so they serve every world. A compound against a plain shape
// and a compound against a compound have separate hooks, and both need the part filter.
void InstallCallbacks() {
    gContactAddedCallback = &OnContactAdded;
    gCompoundChildShapePairCallback = &CompoundPartsMayMeet;
    gCompoundCompoundChildShapePairCallback = &CompoundPartsMayMeet;
}

}  // namespace engine::detail
