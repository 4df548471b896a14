/*
 * Static entry point to the 3D physics: it checks and clamps arguments, keeps settings in
 * PhysicsSettings and passes queries and steps to PhysicsWorld. Setters store the value first and
 * then, where a world has to react, notify one only if Find returns it. The ray queries all end in
 * PhysicsWorld::Raycast, which fills either a single hit or a list, depending on which pointer is
 * given.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using detail::PhysicsSettings;
using detail::PhysicsWorld;

namespace {

// Used by the setters, so that the physics hooks are in place before a setting is changed; getters
// read PhysicsSettings directly.
PhysicsSettings& Settings() {
    detail::EnsurePhysicsHooks();
    return PhysicsSettings::Get();
}

// An explicit Collide wins over the global setting, which counts only for UseGlobal; any other
// value leaves triggers out.
bool HitsTriggers(TriggerQuery triggers) {
    return triggers == TriggerQuery::Collide ||
           (triggers == TriggerQuery::UseGlobal && PhysicsSettings::Get().queriesHitTriggers);
}

// A layer is used both as an index into the mask table and as a shift of a 32-bit value, so 32 or
// -1 must be stopped before either.
bool ValidLayer(int layer) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error("Layer numbers must be between 0 and 31.");
    return false;
}

}  // namespace

Vector3 Physics::gravity() { return PhysicsSettings::Get().gravity; }

void Physics::setGravity(Vector3 gravity) {
    Settings().gravity = gravity;
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->GravityChanged();
}

bool Physics::queriesHitTriggers() { return PhysicsSettings::Get().queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool value) { Settings().queriesHitTriggers = value; }

int Physics::defaultSolverIterations() { return PhysicsSettings::Get().solverIterations; }

void Physics::setDefaultSolverIterations(int iterations) {
    // At least one iteration is kept: 0 or -3 is stored as 1.
    Settings().solverIterations = std::max(iterations, 1);
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->SolverSettingsChanged();
}

float Physics::sleepThreshold() { return PhysicsSettings::Get().sleepThreshold; }
void Physics::setSleepThreshold(float value) { Settings().sleepThreshold = std::max(value, 0.0f); }

float Physics::defaultContactOffset() { return PhysicsSettings::Get().contactOffset; }
// The floor keeps the offset above zero, even when 0 is passed.
void Physics::setDefaultContactOffset(float value) { Settings().contactOffset = std::max(value, 1e-5f); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    PhysicsSettings& s = Settings();
    // Both rows are changed so that the matrix stays symmetric. Ignoring layers 3 and 5 clears bit
    // 5 in row 3 and bit 3 in row 5; for a layer against itself, both lines touch the same bit.
    uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    if (ignore) {
        s.layerCollisionMask[layer1] &= ~bit2;
        s.layerCollisionMask[layer2] &= ~bit1;
    } else {
        s.layerCollisionMask[layer1] |= bit2;
        s.layerCollisionMask[layer2] |= bit1;
    }
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->FilterChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // A bad layer logs an error and is answered as not ignored.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return !PhysicsSettings::Get().LayersCollide(layer1, layer2);
}

int Physics::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer)) return 0;
    // The top bit becomes the sign: a layer that collides with all 32 returns -1, so test bits
    // rather than compare sizes.
    return static_cast<int>(PhysicsSettings::Get().layerCollisionMask[layer]);
}

void Physics::IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore) {
    if (!IsAlive(collider1) || !IsAlive(collider2)) {
        Log::Error("Physics.IgnoreCollision needs two colliders.");
        return;
    }
    // The ignored pair is recorded between physics states. A collider without one has nothing to
    // record it on, so the call changes nothing and warns.
    if (!collider1->link_.state || !collider2->link_.state) {
        Log::Warning("Physics.IgnoreCollision applies to enabled colliders on active objects only.");
        return;
    }
    PhysicsWorld::Get().SetIgnored(*collider1->link_.state, *collider2->link_.state, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* collider1, const Collider* collider2) {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world || !IsAlive(collider1) || !IsAlive(collider2)) return false;
    if (!collider1->link_.state || !collider2->link_.state) return false;
    // The lookup goes by the ids of the two states. Dead or disabled colliders answer false
    // without a message.
    return world->IsIgnored(collider1->link_.state->id, collider2->link_.state->id);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      TriggerQuery triggers) {
    // Only the hit pointer is given, which asks for the nearest hit; RaycastAll gives only the
    // list.
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), &hit, nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      TriggerQuery triggers) {
    RaycastHit hit;
    // The hit is found in full and then dropped, so this costs as much as the overload that
    // returns it.
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      TriggerQuery triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            TriggerQuery triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            TriggerQuery triggers) {
    std::vector<RaycastHit> hits;
    PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), nullptr, &hits);
    return hits;
}

void Physics::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                         int layerMask, TriggerQuery triggers) {
    // Old results go first; clear keeps the vector's capacity for the new ones.
    hits.clear();
    PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), nullptr, &hits);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, TriggerQuery triggers) {
    Vector3 d = end - start;
    // The difference serves as the direction, at full length, and its magnitude as the reach: from
    // (0, 0, 0) to (3, 4, 0) the limit is 5.
    return Raycast(start, d, hit, d.magnitude(), layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              TriggerQuery triggers) {
    return PhysicsWorld::Get().OverlapSphere(position, radius, layerMask, HitsTriggers(triggers));
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, TriggerQuery triggers) {
    // Gathers all the overlaps before testing for one, so it is no cheaper than OverlapSphere.
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

void Physics::Simulate(float step) {
    // A step of zero, below zero or NaN does nothing.
    if (step > 0.0f) PhysicsWorld::Get().Step(step);
}

}  // namespace engine
