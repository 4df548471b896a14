#pragma once
// Internal to engine/physics: what Bullet asks before it pairs, collides and records: the layer matrix, ignored
// pairs, the colliders of one body, triggers (tested every step, sleeping or not), and the collider each contact
// point belongs to.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/SimulationState.h"

namespace engine::detail {

/// Whether the broad phase pairs two objects.
bool MayPair(const SimObject& a, const SimObject& b);
/// Whether the layers and the ignore flags of two colliders let them meet.
bool CollidersMayMeet(const ColliderState& a, const ColliderState& b);
/// The collider a wrapper stands for: the nearest wrapper up its chain whose shape belongs to a collider.
ColliderState* ColliderOf(const btCollisionObjectWrapper* wrapper);
inline SimObject* SimOf(const btCollisionObject* object) { return static_cast<SimObject*>(object->getUserPointer()); }

/// The broad-phase group bit of a trigger that reports by bounds. Read from the proxies a pair points to, it spares
/// the passes over all pairs a visit to the objects behind them.
inline constexpr int kBoundsTriggerGroup = 1 << 14;
inline bool IsBoundsTrigger(const btBroadphaseProxy* proxy) {
    return (proxy->m_collisionFilterGroup & kBoundsTriggerGroup) != 0;
}

/// The most pairs the broad phase keeps (Physics.h): a pile-up costs bounded memory.
inline constexpr int kMaxOverlappingPairs = 1 << 18;

/// Pairs what may meet, up to kMaxOverlappingPairs pairs in `pairs`.
class BroadphaseFilter final : public btOverlapFilterCallback {
public:
    explicit BroadphaseFilter(const btOverlappingPairCache* pairs) : pairs_(pairs) {}
    /// Refuses pairs of two triggers by bounds, which are searched apart (BoundsTriggerPairs).
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    /// Whether `more` pairs made outside the broad phase would reach kMaxOverlappingPairs with its own; warns the
    /// first time they would.
    bool Full(int more) const;

private:
    const btOverlappingPairCache* pairs_;
    mutable bool warned_ = false;
};

/// Runs the narrow phase of a trigger pair whenever a side is awake or has been moved by hand (or newly put into
/// the broad phase) since the last step, also when both sides sleep or are static. A pair where neither moved
/// keeps its contact points from before: the overlap has not changed.
class Dispatcher final : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* configuration);
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
    /// The step about to run; an object with this movedStep was moved since the last one.
    uint32_t step = 1;
};

/// Installs the library-wide callbacks: contact points learn their colliders and mixed surface values; parts of
/// compounds are filtered by their own layers.
void InstallCallbacks();

}  // namespace engine::detail
