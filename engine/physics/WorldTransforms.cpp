/*
 * Keeps scene transforms and Bullet bodies in agreement around each physics step. Before the step,
 * changed transforms are pushed into the simulation: dynamic bodies jump to the new pose,
 * kinematic ones get a target to reach, and colliders are moved or marked for rebuilding. After
 * it, the poses of active dynamic bodies are written back, and then joints and contact events are
 * handled. Change counters and the last seen pose in each state tell a caller's move from one that
 * physics made itself, so every write to a transform here must update both.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {
namespace {

Pose WorldPose(const Transform* t) { return {t->position(), t->rotation()}; }

/// Scale read back from a child's world matrix carries rounding that changes with its pose; only a change
/// beyond that is a new scale (one that rebuilds the shape and wakes the body).
bool SameScale(Vector3 a, Vector3 b) {
    // The tolerance is relative above 1 and absolute below it: against a scale of 100 a difference
    // of 0.001 passes, against 0.01 only 0.00001 does.
    auto close = [](float x, float y) { return std::fabs(x - y) <= 1e-5f * std::max(1.0f, std::fabs(y)); };
    return close(a.x, b.x) && close(a.y, b.y) && close(a.z, b.z);
}

// Rotation components are compared exactly, so q and -q, though the same turn, count as a change
// and lead to a rebuild.
bool SameLocal(const LocalPose& a, const Transform* t) {
    Quaternion q = t->localRotation();
    return SameVector(a.position, t->localPosition()) && SameVector(a.scale, t->localScale()) &&
           a.rotation.x == q.x && a.rotation.y == q.y && a.rotation.z == q.z && a.rotation.w == q.w;
}

/// Whether the transforms between a compound part and its body still hold what the compound was built from.
bool ChainHolds(const ColliderState& c) {
    // Walks up from the collider, one recorded step per transform, and must land exactly on the
    // body's transform. Reparenting therefore fails the test even if the local poses match, and an
    // empty chain holds only for a collider on the body's own transform.
    const Transform* t = c.transform;
    for (const LocalPose& step : c.chain) {
        if (!t || !SameLocal(step, t)) return false;
        t = t->parent();
    }
    return t == c.body->transform;
}

}  // namespace

void PhysicsWorld::Prepare() {
    ApplyPendingChanges();
    SyncFromTransforms();
    // Run again because the sync itself can mark colliders and bodies dirty, and those must be
    // dealt with before the step.
    ApplyPendingChanges();
}

void PhysicsWorld::Step(float dt) {
    if (events_.dispatching()) {
        Log::Error("Physics.Simulate cannot run from inside a trigger or collision callback.");
        return;
    }
    Prepare();
    BeforeStep(dt);
    // With zero substeps Bullet advances once by exactly dt, without accumulating time or
    // interpolating.
    dynamics_->stepSimulation(dt, 0, dt);
    ++dispatcher_->step;
    ReachTargets();
    // Comes before Dispatch, so that callbacks see the transforms as the step left them.
    WriteBack();
    BreakJoints();
    events_.Gather(*this, *dispatcher_, PhysicsSettings::Get().contactOffset);
    events_.Dispatch();
}

void PhysicsWorld::SyncFromTransforms() {
    // Both counts are read before the loops, so a change made during the sync still differs next
    // time and is not lost.
    uint64_t changes = Transform::anyChangeCount(), layers = SceneObject::layerChangeCount();
    if (changes == syncedChanges_ && layers == syncedLayers_) return;
    for (auto& b : bodies_) SyncBody(*b);
    for (auto& c : colliders_) SyncCollider(*c, layers != syncedLayers_);
    syncedChanges_ = changes;
    syncedLayers_ = layers;
}

void PhysicsWorld::SyncBody(BodyState& b) {
    if (!b.inWorld || b.transform->changeCount() == b.seenChange) return;
    b.seenChange = b.transform->changeCount();
    Pose now = WorldPose(b.transform);
    if (SamePose(now, b.objectPose)) return;
    b.objectPose = now;
    btRigidBody& body = *b.body;
    // The body's frame is the object's pose times `principal`; WriteBack applies the inverse. With
    // a principal offset of (0, 1, 0), an unrotated object at height 2 has its body at height 3.
    btTransform world = ToBt(now.position, now.rotation) * b.principal;
    // Forced, since Bullet otherwise ignores the call for bodies flagged static or kinematic.
    body.activate(true);
    if (!b.rigidbody->isKinematic()) {
        body.setWorldTransform(world);
        body.setInterpolationWorldTransform(world);
        dynamics_->updateSingleAabb(&body);
        return;
    }
    // A target for the next step (see DynamicsWorld). Its box spans the way, so that the step pairs the body
    // with what lies on it.
    b.target = world;
    b.hasTarget = true;
    WakeJointedTo(b);
    btVector3 fromMin, fromMax, toMin, toMax;
    body.getCollisionShape()->getAabb(body.getWorldTransform(), fromMin, fromMax);
    body.getCollisionShape()->getAabb(world, toMin, toMax);
    // Joins the boxes at both ends: a box of half size 0.5 going from x = 0 to x = 4 covers -0.5
    // to 4.5, plus the margin.
    fromMin.setMin(toMin);
    fromMax.setMax(toMax);
    btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    broadphase_->setAabb(body.getBroadphaseHandle(), fromMin - margin, fromMax + margin, dispatcher_.get());
}

void PhysicsWorld::ReachTargets() {
    for (auto& b : bodies_) {
        if (!b->hasTarget) continue;
        b->hasTarget = false;
        b->body->setWorldTransform(b->target);
        b->body->setInterpolationWorldTransform(b->target);
        // Shrinks the box that SyncBody stretched over the whole way back to the shape at its
        // target.
        dynamics_->updateSingleAabb(b->body.get());
        MarkMoved(b->sim);
    }
}

void PhysicsWorld::SyncCollider(ColliderState& c, bool layersChanged) {
    if (layersChanged && c.collider->sceneObject()->layer() != c.layer) {
        UpdateFilterData(c);
        if (c.object && c.inWorld) {
            // Bullet stores the filter in the broadphase proxy, so new filter data counts only
            // once the proxy is made again.
            dynamics_->refreshBroadphaseProxy(c.object.get());
            MarkMoved(c.sim);
        }
        if (c.body) {
            UpdateBodyFilter(*c.body);
            if (c.body->inWorld) {
                dynamics_->refreshBroadphaseProxy(c.body->body.get());
                MarkMoved(c.body->sim);
            }
        }
    }
    if (c.transform->changeCount() == c.seenChange) return;
    c.seenChange = c.transform->changeCount();
    if (!SameScale(c.transform->lossyScale(), c.objectScale)) {
        MarkColliderDirty(c);
        return;
    }
    if (c.object && c.inWorld) {
        Pose now = WorldPose(c.transform);
        if (SamePose(now, c.objectPose)) return;
        c.objectPose = now;
        c.object->setWorldTransform(ToBt(ShapeFrame(c.geometry, now)));
        UpdateBox(c);
        MarkMoved(c.sim);
    } else if (c.body && c.childIndex >= 0 && !ChainHolds(c)) {
        MarkBodyDirty(*c.body);
    }
}

void PhysicsWorld::BeforeStep(float dt) {
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        if (b->rigidbody->isKinematic()) {
            // Zero unless there is a target, so a kinematic body that stopped does not keep its
            // last velocity. Moving 0.1 units in a dt of 0.02 gives 5 units per second.
            btVector3 linear(0, 0, 0), angular(0, 0, 0);
            if (b->hasTarget)
                btTransformUtil::calculateVelocity(b->body->getWorldTransform(), b->target, dt, linear, angular);
            b->body->setLinearVelocity(linear);
            b->body->setAngularVelocity(angular);
            b->preStepVelocity = linear;
            continue;
        }
        btRigidBody& body = *b->body;
        float limit = b->rigidbody->maxAngularVelocity();
        btVector3 w = body.getAngularVelocity();
        // Scales the spin down and keeps its axis: length 10 with a limit of 7 is multiplied by
        // 0.7. The length cannot be zero here, as its square exceeds a square.
        if (w.length2() > limit * limit) body.setAngularVelocity(w * (limit / w.length()));
        b->preStepVelocity = body.getLinearVelocity();
    }
}

void PhysicsWorld::WriteBack() {
    moved_.clear();
    bool nested = false;
    for (auto& b : bodies_) {
        if (!b->inWorld || b->rigidbody->isKinematic() || !b->body->isActive()) continue;
        moved_.push_back(b.get());
        nested = nested || b->transform->parent();
    }
    // A parent's pose moves its children: write parents first. An insertion sort keeps equal depths in their
    // order without the buffer a stable sort takes each step.
    if (nested)
        for (size_t i = 1; i < moved_.size(); ++i)
            for (size_t j = i; j > 0 && moved_[j]->transform->depth() < moved_[j - 1]->transform->depth(); --j)
                std::swap(moved_[j], moved_[j - 1]);
    for (BodyState* b : moved_) {
        btTransform object = b->body->getWorldTransform() * b->principal.inverse();
        b->transform->SetPositionAndRotation(FromBt(object.getOrigin()), FromBt(object.getRotation()));
        // Read back from the transform rather than taken from Bullet, so that the next SyncBody
        // compares like with like and does not mistake this write for a move by the caller.
        b->objectPose = WorldPose(b->transform);
        b->seenChange = b->transform->changeCount();
    }
}

}  // namespace engine::detail
