#pragma once
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerQuery.h"

namespace engine {

class Collider;

/// The built-in physics: project settings, the layer collision matrix and scene queries.
///
/// Stepping. Each fixed step of the frame loop, after every OnFixedStep, the simulation advances by
/// Time::fixedDeltaTime() (default 0.02 s). Poses written to transforms since the last step are taken in first
/// (kinematic bodies move to them during the step), moving bodies write their poses back after it, and then the
/// callbacks gathered in the step are delivered, on the main thread, never from inside the physics library:
/// first OnTriggerEnter/Stay/Exit, then OnCollisionEnter/Stay/Exit, pairs ordered by when their colliders were
/// enabled (earlier collider first, then the later one), the side enabled first receiving first. A callback goes
/// to the components of the collider's object and, when different, of its body's object, disabled components
/// included, as long as that object is active; what a handler deactivates or destroys takes effect at once, and
/// later callbacks skip it.
///
/// Triggers. Every trigger overlapping another collider is reported on both sides each step, with Stay, whether
/// the bodies sleep or are static, as long as the two layers may collide and the pair is not ignored; Exit comes
/// the step after the overlap ended or a side left the simulation (not to a side that was destroyed: nothing is
/// left to name). Colliders of one body, or static colliders of one object, do not report each other. The overlap
/// test: Bullet's broad phase pairs every trigger with what its box meets, static and sleeping colliders included;
/// its narrow phase runs for such a pair in every step in which a side is awake or was moved (a pair where neither
/// moved keeps its contact points, and so its overlap); an overlap is a pair with a contact point at a distance of
/// zero or less. A trigger set to report by bounds (Collider::setTriggerByBounds) skips that narrow phase: its
/// overlap is a pair whose world boxes, padded a little, meet.
///
/// Pile-ups. The broad phase keeps at most 262,144 pairs of colliders whose boxes meet; while more meet, further
/// pairs are not made (one warning), so that any pile-up costs bounded memory.
///
/// Collisions. Contacts need a dynamic body on at least one side. Enter comes in the step in which a pair gets its
/// first contact point within defaultContactOffset, Stay each later step while the pair keeps one and at least one
/// side is awake (a sleeping pair is kept quiet, without Exit), Exit the step after the last point is gone.
/// Contact normals point from the other collider toward the receiving one.
///
/// Queries see the transforms as they are at the call. They ignore trigger colliders unless asked (or
/// queriesHitTriggers is set), and a ray starting inside a collider does not hit that collider.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    /// Default (0, -9.81, 0).
    static Vector3 gravity();
    static void setGravity(Vector3 gravity);
    /// Whether queries see triggers by default (default false).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool value);
    /// Solver iterations per step (default 6).
    static int defaultSolverIterations();
    static void setDefaultSolverIterations(int iterations);
    /// Mass-normalised kinetic energy below which bodies may sleep (default 0.005), for bodies created later.
    static float sleepThreshold();
    static void setSleepThreshold(float value);
    /// How near two surfaces must come to count as touching (default 0.01).
    static float defaultContactOffset();
    static void setDefaultContactOffset(float value);

    /// The layer collision matrix: whether colliders on the two layers collide and report to each other.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// The layers that `layer` collides with, as a mask.
    static int GetLayerCollisionMask(int layer);
    /// Makes two colliders ignore each other (contacts and trigger reports), or not.
    static void IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* collider1, const Collider* collider2);

    /// The nearest hit along the ray within `maxDistance` on the layers of `layerMask`.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Maths::Infinity, int layerMask = DefaultRaycastLayers,
                        TriggerQuery triggers = TriggerQuery::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Maths::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        TriggerQuery triggers = TriggerQuery::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Maths::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        TriggerQuery triggers = TriggerQuery::UseGlobal);
    /// Every collider the ray meets (each once, at its nearest point), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Maths::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              TriggerQuery triggers = TriggerQuery::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                              float maxDistance = Maths::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              TriggerQuery triggers = TriggerQuery::UseGlobal);
    /// The same into `hits`, whose room is reused (a query made every frame makes nothing new).
    static void RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                           float maxDistance = Maths::Infinity, int layerMask = DefaultRaycastLayers,
                           TriggerQuery triggers = TriggerQuery::UseGlobal);
    /// The nearest hit on the segment from `start` to `end`.
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                         TriggerQuery triggers = TriggerQuery::UseGlobal);
    /// Colliders touching or inside the sphere, in the order they were first enabled.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                                TriggerQuery triggers = TriggerQuery::UseGlobal);
    static bool CheckSphere(Vector3 position, float radius, int layerMask = DefaultRaycastLayers,
                            TriggerQuery triggers = TriggerQuery::UseGlobal);

    /// Advances the simulation by `step` seconds and delivers its callbacks, as a fixed step of the frame loop
    /// does (tools and benchmarks).
    static void Simulate(float step);
};

}  // namespace engine
