#pragma once
// Internal to engine/physics: the Bullet world behind the physics components, created on first use and dropped
// when the runtime is reset.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/physics/BoundsTriggerPairs.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SimulationState.h"
#include "engine/physics/TriggerQuery.h"

namespace engine {
class Collider;
class Joint;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

class PhysicsWorld {
public:
    /// The world, made on first use.
    static PhysicsWorld& Get();
    /// The world if it exists.
    static PhysicsWorld* Find();
    /// Drops the world and everything in it (the runtime is being reset).
    static void Drop();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Component registration (enable and disable hooks) and change notes.
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void MarkBodyDirty(BodyState& b);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void MarkColliderDirty(ColliderState& c);
    /// A collider's object or one of its ancestors got a new parent, or gained or lost a body: every collider at
    /// or below `root` must find its body again.
    void MarkSubtreeDirty(Transform* root);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void MarkJointDirty(JointState& j, bool remake);
    /// A body setting that needs no rebuild (mass, drag, gravity, constraints) changed.
    void BodySettingsChanged(BodyState& b);
    /// The layer matrix changed: every object is filtered again.
    void FilterChanged();
    void SetIgnored(const ColliderState& a, const ColliderState& b, bool ignore);
    bool IsIgnored(uint32_t idA, uint32_t idB) const;
    void GravityChanged();
    void SolverSettingsChanged();

    /// Builds what changed in structure (components added, removed or changed) since the last call.
    void ApplyPendingChanges();
    /// ApplyPendingChanges, then takes in what was written to transforms since the last call. Queries call it.
    void Prepare();
    /// One fixed step of `dt` seconds, with its callbacks.
    void Step(float dt);

    // Queries (Prepare first).
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool hitTriggers,
                 RaycastHit* nearest, std::vector<RaycastHit>* all);
    bool RaycastCollider(ColliderState& c, Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers);
    /// The nearest non-trigger obstacle of `mover` swept from `from` to `to` (world centres of its shape).
    bool Sweep(ColliderState& mover, Vector3 from, Vector3 to, float& fraction, Vector3& normal);

    /// Degrees, and degrees per second, of a hinge's constraint; 0 while it is not made.
    float HingeAngle(const JointState& j) const;
    float HingeVelocity(const JointState& j) const;

    /// World transform of a collider's shape frame, as Bullet has it.
    btTransform ShapeTransform(const ColliderState& c) const;
    BodyState* BodyOf(const Rigidbody& rb) const;
    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    /// The broad phase's pairs of objects whose boxes meet, but for those of two triggers by bounds.
    const btOverlappingPairCache& pairs() const { return *broadphase_->getOverlappingPairCache(); }
    const BroadphaseFilter& filter() const { return *filter_; }
    /// Tells `visitor` each pair of triggers by bounds whose boxes meet.
    void SearchBoundsTriggers(BoundsTriggerPairs::Visitor& visitor) const { boundsTriggers_.Search(visitor); }
    /// The collider a slot number stands for (contact points carry slots).
    ColliderState* SlotCollider(int slot) const {
        return slot >= 0 && slot < static_cast<int>(slots_.size()) ? slots_[static_cast<size_t>(slot)] : nullptr;
    }

private:
    // Structure.
    void Place(ColliderState& c);
    void RebuildShape(ColliderState& c);
    void RebuildBody(BodyState& b);
    void AssembleCompound(BodyState& b, const std::vector<ColliderState*>& parts);
    void ApplyBodySettings(BodyState& b);
    void ApplyGravitySetting(BodyState& b);
    void DetachFromBody(ColliderState& c);
    void AddObject(ColliderState& c);
    void RemoveObject(ColliderState& c);
    void RemoveBodyFromWorld(BodyState& b);
    /// The object was moved by hand or put into the broad phase anew: its trigger pairs must be tested.
    void MarkMoved(SimObject& sim) { sim.movedStep = dispatcher_->step; }
    /// Gives the broad phase the box of a static or trigger object that was placed or moved.
    void UpdateBox(ColliderState& c);
    /// Hands the broad phase a box for a trigger by bounds' proxy.
    void SetTriggerBox(btBroadphaseProxy* proxy, const btVector3& min, const btVector3& max);
    void UpdateFilterData(ColliderState& c);
    /// Marks the proxy of a trigger by bounds with kBoundsTriggerGroup (and clears the mark of any other).
    void TagProxy(ColliderState& c);
    void UpdateBodyFilter(BodyState& b);
    BodyState* FindBodyFor(const ColliderState& c) const;
    void FreeSlot(ColliderState& c);
    // Joints.
    void RebuildJoint(JointState& j);
    static void CaptureFrames(JointState& j);
    void ApplyDrives(JointState& j);
    void RemoveConstraint(JointState& j);
    void RemoveConstraintsOf(BodyState& b);
    void BreakJoints();
    // Transforms.
    void SyncFromTransforms();
    void SyncBody(BodyState& b);
    void SyncCollider(ColliderState& c, bool layersChanged);
    void WriteBack();
    void BeforeStep(float dt);
    void ReachTargets();
    void WakeJointedTo(const BodyState& b);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<BroadphaseFilter> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<DynamicsWorld> dynamics_;
    /// Mutable: the search keeps the order of its last sort.
    mutable BoundsTriggerPairs boundsTriggers_;

    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<std::unique_ptr<JointState>> joints_;
    std::vector<ColliderState*> slots_;
    std::vector<int> freeSlots_;
    std::vector<int> slotsFreedInFlush_;
    /// Shapes a rebuild replaced: kept until the end of the flush, as compounds may still list them.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
    std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds_;
    std::unordered_set<uint64_t> ignored_;  ///< pairs of collider ids
    std::vector<BodyState*> moved_;         ///< scratch of WriteBack
    bool structureDirty_ = false;
    uint64_t syncedChanges_ = ~0ull;  ///< Transform::anyChangeCount() at the last sync
    uint64_t syncedLayers_ = ~0ull;   ///< SceneObject::layerChangeCount() at the last sync
    uint32_t nextColliderId_ = 1;
    ContactEvents events_;
};

}  // namespace engine::detail
