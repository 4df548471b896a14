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
class GameObject;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

class PhysicsWorld;
struct ColliderState;

class ContactEvents {
public:
    /// Reads every manifold of `dispatcher`: trigger pairs at a distance of zero or less, contacts nearer than
    /// `contactOffset`.
    void Gather(const PhysicsWorld& world, btDispatcher& dispatcher, float contactOffset);
    /// Delivers the callbacks of the last Gather against the one before.
    void Dispatch();
    void Clear();

private:
    struct Side {
        Handle<Collider> collider;
        Handle<Rigidbody> body;
        Vector3 velocity;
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
        ColliderState* a;
        ColliderState* b;
        bool quiet;
        Point point;
    };
    enum class Phase { Enter, Stay, Exit };

    /// Sorts the raw points by pair and merges them; `points` is null for triggers, which carry none.
    void Collect(std::vector<Raw>& raw, std::vector<Pair>& pairs, std::vector<Point>* points);
    void DispatchTriggers(const std::vector<Pair>& previous, const std::vector<Pair>& current);
    void DispatchContacts(const std::vector<Pair>& previous, const std::vector<Point>& previousPoints,
                          const std::vector<Pair>& current, const std::vector<Point>& currentPoints);
    void SendTrigger(const Pair& pair, Phase phase);
    void SendContact(const Pair& pair, const std::vector<Point>& points, Phase phase);

    std::vector<Raw> rawTriggers_, rawContacts_;
    std::vector<Pair> triggers_, previousTriggers_;
    std::vector<Pair> contacts_, previousContacts_;
    std::vector<Point> points_, previousPoints_;
};

}  // namespace engine::detail
