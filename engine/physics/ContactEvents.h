#pragma once
// Internal to engine/physics: trigger overlaps and contacts read from Bullet's manifolds after a step, compared
// with the previous step's, and delivered as Enter/Stay/Exit callbacks.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

class btDispatcher;

namespace engine {
class Collider;
class Component;
class SceneObject;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

class PhysicsWorld;
struct BodyState;
struct ColliderState;

class ContactEvents {
public:
    /// Reads every manifold of `dispatcher`: trigger pairs at a distance of zero or less, contacts nearer than
    /// `contactOffset`. The pairs of the step before become the previous ones.
    void Gather(const PhysicsWorld& world, btDispatcher& dispatcher, float contactOffset);
    /// Delivers the callbacks of the last Gather against the one before.
    void Dispatch();
    /// A collider or body leaves the simulation: the pairs that name it keep it by handle from now on, since it
    /// may be destroyed before they are delivered. Cheap: the pairs are looked through once, before they are next
    /// read or delivered.
    void Forget(Collider* collider, Rigidbody* body);
    bool dispatching() const { return dispatching_; }

private:
    /// One side of a pair. Sides hold plain pointers, valid until the component leaves the simulation (Forget
    /// then moves them into the handles).
    struct Side {
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
        Vector3 velocity;
        bool kept = false;
        Handle<Collider> keptCollider;
        Handle<Rigidbody> keptBody;

        Collider* GetCollider() const;
        Rigidbody* GetBody() const;
    };
    template <class T>
    struct Gone {
        const T* pointer;
        Handle<T> handle;
        bool operator<(const Gone& o) const { return pointer < o.pointer; }
    };
    struct Point {
        Vector3 position;
        Vector3 normalTowardA;  ///< from side b toward side a
        float separation = 0.0f;
        float impulse = 0.0f;
    };
    /// A pair of colliders, side a enabled first. Its points are [firstPoint, firstPoint + pointCount).
    struct Pair {
        uint64_t key = 0;
        Side a, b;
        bool quiet = false;  ///< both sides asleep: kept without Stay
        int firstPoint = 0;
        int pointCount = 0;
    };
    /// One contact point as read, before the points of a pair are gathered.
    struct Raw {
        uint64_t key;
        uint32_t order;  ///< reading order: keeps the sort stable
        ColliderState* a;
        ColliderState* b;
        bool quiet;
        Point point;
    };
    enum class Phase { Enter, Stay, Exit };

    void Read(const PhysicsWorld& world, btDispatcher& dispatcher, float contactOffset);
    /// The pairs of triggers that report by bounds, which have no manifolds: read from the broad phase's pairs.
    void ReadBoundsTriggers(const PhysicsWorld& world, uint32_t& order);
    /// Sorts the raw points by pair and merges them; `points` is null for triggers, which carry none.
    void Collect(std::vector<Raw>& raw, std::vector<Pair>& pairs, std::vector<Point>* points);
    /// Moves the sides that name a gone collider or body into handles.
    void KeepGone();
    void DispatchTriggers();
    void DispatchContacts();
    void SendTrigger(const Pair& pair, Phase phase);
    void SendContact(const Pair& pair, const std::vector<Point>& points, Phase phase);

    std::vector<Raw> rawTriggers_, rawContacts_;
    std::vector<Pair> triggers_, previousTriggers_;
    std::vector<Pair> contacts_, previousContacts_;
    std::vector<Point> points_, previousPoints_;
    std::vector<Gone<Collider>> goneColliders_;
    std::vector<Gone<Rigidbody>> goneBodies_;
    bool dispatching_ = false;
};

}  // namespace engine::detail
