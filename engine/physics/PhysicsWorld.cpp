/*
 * Keeps a Bullet world in step with the physics components that register with it. Registration
 * creates a state, ties it to its component and sets dirty flags; ApplyPendingChanges later does
 * the building: colliders first, then bodies, then joints, because a body is made of placed shapes
 * and a constraint needs its bodies. A solid collider at or below a registered body becomes part
 * of that body's shape, while triggers and solids without a body get a static collision object of
 * their own. Replaced shapes and freed slots are held back until that pass ends, since compounds
 * and contact points may still refer to them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeFactory.h"

namespace engine::detail {
namespace {

std::unique_ptr<PhysicsWorld>& TheWorld() {
    static std::unique_ptr<PhysicsWorld> world;
    return world;
}

// Swaps the state with the last one and pops it, so the order of the list changes. The state is
// destroyed here, and pointers to it dangle afterwards.
template <class T>
void EraseState(std::vector<std::unique_ptr<T>>& list, T* state) {
    auto it = std::find_if(list.begin(), list.end(), [state](auto& p) { return p.get() == state; });
    if (it == list.end()) return;
    std::swap(*it, list.back());
    list.pop_back();
}

Pose WorldPose(const Transform* t) { return {t->position(), t->rotation()}; }

// The smaller id goes into the high half, so the order of the arguments does not matter: (7, 3)
// and (3, 7) both give 0x300000007.
uint64_t IgnoreKey(uint32_t a, uint32_t b) {
    return a < b ? (static_cast<uint64_t>(a) << 32) | b : (static_cast<uint64_t>(b) << 32) | a;
}

}  // namespace

void EnsurePhysicsHooks() {
    static bool added = false;
    if (added) return;
    added = true;
    FrameHooks::Add(FrameHooks::Point::PhysicsStep, [] {
        // Find, not Get: a step must not create a world where no physics component has asked for
        // one.
        if (PhysicsWorld* world = PhysicsWorld::Find()) world->Step(Time::fixedDeltaTime());
    });
    FrameHooks::Add(FrameHooks::Point::Reset, [] {
        PhysicsWorld::Drop();
        PhysicsSettings::Reset();
    });
}

PhysicsWorld& PhysicsWorld::Get() {
    EnsurePhysicsHooks();
    auto& world = TheWorld();
    if (!world) world = std::make_unique<PhysicsWorld>();
    return *world;
}

PhysicsWorld* PhysicsWorld::Find() { return TheWorld().get(); }

void PhysicsWorld::Drop() { TheWorld().reset(); }

PhysicsWorld::PhysicsWorld() {
    const PhysicsSettings& settings = PhysicsSettings::Get();
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<BroadphaseFilter>(broadphase_->getOverlappingPairCache());
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Bullet keeps raw pointers to these parts. The header declares dynamics_ after them, so it is
    // destroyed before they are.
    dynamics_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                         configuration_.get());
    // Static and trigger objects are moved by hand, which updates their boxes; Bullet keeps the rest.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->setGravity(ToBt(settings.gravity));
    dynamics_->getSolverInfo().m_numIterations = settings.solverIterations;
    InstallCallbacks();
}

// Takes everything out of the Bullet world before the states are freed, joints first because a
// constraint refers to its bodies. The links are cleared because the components can outlive the
// world and would be left with dangling pointers.
PhysicsWorld::~PhysicsWorld() {
    for (auto& j : joints_) {
        RemoveConstraint(*j);
        j->joint->link_.state = nullptr;
    }
    for (auto& b : bodies_) {
        RemoveBodyFromWorld(*b);
        b->rigidbody->link_.state = nullptr;
    }
    for (auto& c : colliders_) {
        RemoveObject(*c);
        c->collider->link_.state = nullptr;
    }
    // Bodies go before colliders, because a body's compound points to shapes that the colliders
    // own.
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
}

// ---- registration -------------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.link_.state) return;
    auto state = std::make_unique<BodyState>();
    BodyState& b = *state;
    b.rigidbody = &rb;
    b.transform = rb.transform();
    // The empty shape and the unit inertia only serve to construct the body. RebuildBody gives it
    // its real shape, mass and inertia before it enters the world.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, &b.empty, btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.sim);
    b.sim.owner = &b;
    b.sim.sceneObject = rb.sceneObject();
    rb.velocity_ = Vector3::zero;
    rb.angularVelocity_ = Vector3::zero;
    rb.link_.state = &b;
    bodies_.push_back(std::move(state));
    // FindBodyFor takes the nearest registered body upwards, so colliders below may now pass from
    // an outer body, or from none, to this one.
    MarkSubtreeDirty(rb.transform());
    MarkBodyDirty(b);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyState* b = rb.link_.state;
    if (!b) return;
    // The Bullet body is about to be destroyed, so its last velocities are saved in the component.
    rb.velocity_ = FromBt(b->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    events_.Forget(nullptr, &rb);
    RemoveBodyFromWorld(*b);
    for (auto& j : joints_) {
        if (j->own == b || j->connected == b) {
            RemoveConstraint(*j);
            // Both ends are cleared, so that no joint keeps a pointer to the state freed below.
            j->own = j->connected = nullptr;
        }
        MarkJointDirty(*j, false);
    }
    // The pointers are cleared directly instead of through DetachFromBody, which would mark a
    // dying body for a rebuild.
    for (auto& c : colliders_) {
        if (c->body == b) {
            c->body = nullptr;
            c->childIndex = -1;
        }
        // Checked apart from `body`: a trigger below the body has it as owner without being one of
        // its parts.
        if (c->sim.owner == b) c->sim.owner = nullptr;
    }
    rb.link_.state = nullptr;
    EraseState(bodies_, b);
    // At the next flush these colliders find an outer body or become static objects of their own.
    MarkSubtreeDirty(rb.transform());
}

// Both flags are needed: ApplyPendingChanges returns at once unless structureDirty_ is set, and
// then rebuilds just the bodies marked dirty.
void PhysicsWorld::MarkBodyDirty(BodyState& b) {
    b.dirty = true;
    structureDirty_ = true;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.link_.state) return;
    auto state = std::make_unique<ColliderState>();
    ColliderState& c = *state;
    c.collider = &collider;
    c.transform = collider.transform();
    c.id = nextColliderId_++;
    // A slot is reused, while the id keeps counting up. With slots 0 to 4 handed out and slot 2
    // back on the free list, the next collider gets slot 2, not 5.
    if (freeSlots_.empty()) {
        c.slot = static_cast<int>(slots_.size());
        slots_.push_back(&c);
    } else {
        c.slot = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[static_cast<size_t>(c.slot)] = &c;
    }
    c.sim.single = &c;
    c.sim.sceneObject = collider.sceneObject();
    c.layer = collider.sceneObject()->layer();
    collider.link_.state = &c;
    colliders_.push_back(std::move(state));
    MarkColliderDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderState* c = collider.link_.state;
    if (!c) return;
    events_.Forget(&collider, nullptr);
    DetachFromBody(*c);
    RemoveObject(*c);
    c->object.reset();
    // DetachFromBody only marked the body for a rebuild; until then its Bullet shape still points
    // to this one, so it must stay alive.
    if (c->shape) retiredShapes_.push_back(std::move(c->shape));
    // Contact points may still name the slot until the next flush has rebuilt what used the shape.
    slots_[static_cast<size_t>(c->slot)] = nullptr;
    slotsFreedInFlush_.push_back(c->slot);
    collider.link_.state = nullptr;
    EraseState(colliders_, c);
    // Set even when no body was involved, as the retired shape and the slot are released by the
    // next flush.
    structureDirty_ = true;
}

void PhysicsWorld::MarkColliderDirty(ColliderState& c) {
    c.placementDirty = true;
    structureDirty_ = true;
}

// Goes through the whole subtree, also below nested bodies. Colliders without a state are skipped;
// AddCollider marks them when they are registered.
void PhysicsWorld::MarkSubtreeDirty(Transform* root) {
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (Collider* c : t->sceneObject()->GetComponents<Collider>())
            if (c->link_.state) MarkColliderDirty(*c->link_.state);
        for (Transform* child : t->children()) stack.push_back(child);
    }
}

void PhysicsWorld::FilterChanged() {
    for (auto& c : colliders_) {
        UpdateFilterData(*c);
        if (c->object && c->inWorld) {
            // Bullet filters a pair when it enters the pair cache, and a cached pair would keep
            // the old verdict. Refreshing makes the proxy anew, so its pairs are found and
            // filtered again.
            dynamics_->refreshBroadphaseProxy(c->object.get());
            MarkMoved(c->sim);
        }
    }
    // Bodies come second because UpdateBodyFilter reads the layers that the loop above has just
    // updated in the colliders.
    for (auto& b : bodies_) {
        UpdateBodyFilter(*b);
        if (b->inWorld) {
            dynamics_->refreshBroadphaseProxy(b->body.get());
            MarkMoved(b->sim);
        }
    }
}

void PhysicsWorld::SetIgnored(const ColliderState& a, const ColliderState& b, bool ignore) {
    uint64_t key = IgnoreKey(a.id, b.id);
    if (ignore)
        ignored_.insert(key);
    else
        ignored_.erase(key);
    // Filters every object again for the sake of one pair, so the cost of a call grows with the
    // size of the world.
    FilterChanged();
}

bool PhysicsWorld::IsIgnored(uint32_t idA, uint32_t idB) const {
    // The empty test spares pair filtering the hash look-up while nothing is ignored.
    return !ignored_.empty() && ignored_.count(IgnoreKey(idA, idB)) != 0;
}

void PhysicsWorld::GravityChanged() { dynamics_->setGravity(ToBt(PhysicsSettings::Get().gravity)); }

void PhysicsWorld::SolverSettingsChanged() {
    dynamics_->getSolverInfo().m_numIterations = PhysicsSettings::Get().solverIterations;
}

BodyState* PhysicsWorld::BodyOf(const Rigidbody& rb) const { return rb.link_.state; }

// ---- structure ----------------------------------------------------------------------------------------------

void PhysicsWorld::ApplyPendingChanges() {
    if (!structureDirty_) return;
    // Cleared before the work, so that a mark set during the pass leads to another pass instead of
    // being lost.
    structureDirty_ = false;
    // Place marks the bodies whose parts change, and RebuildBody marks the joints that depend on
    // it. In this order one pass handles all of these.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->placementDirty) Place(*colliders_[i]);
    for (auto& b : bodies_)
        if (b->dirty) RebuildBody(*b);
    for (auto& j : joints_) {
        if (j->dirty)
            RebuildJoint(*j);
        else if (j->drivesDirty)
            ApplyDrives(*j);
    }
    retiredShapes_.clear();
    retiredCompounds_.clear();
    freeSlots_.insert(freeSlots_.end(), slotsFreedInFlush_.begin(), slotsFreedInFlush_.end());
    slotsFreedInFlush_.clear();
}

// Starts at the collider's own object and goes up to the nearest registered body. A Rigidbody
// without a state is passed over and the search goes on above it.
BodyState* PhysicsWorld::FindBodyFor(const ColliderState& c) const {
    for (Transform* t = c.transform; t; t = t->parent())
        if (auto* rb = t->sceneObject()->GetComponent<Rigidbody>())
            if (rb->link_.state) return rb->link_.state;
    return nullptr;
}

// Decides what a collider is in the simulation: a part of its body if it is solid and has one,
// otherwise an object of its own, or nothing if it has no shape. A trigger below a body stays a
// separate object and just notes the body in sim.owner.
void PhysicsWorld::Place(ColliderState& c) {
    c.placementDirty = false;
    c.objectScale = c.transform->lossyScale();
    c.seenChange = c.transform->changeCount();
    ShapeGeometry g = DescribeShape(*c.collider);
    // The second condition covers a first placement whose geometry happens to equal the default
    // one: there is no shape yet, so one must be made.
    bool shapeChanged = !SameShape(g, c.geometry) || (!c.shape && g.kind != ShapeKind::None);
    if (shapeChanged) {
        c.geometry = std::move(g);
        RebuildShape(c);
    }
    BodyState* owner = FindBodyFor(c);
    bool solid = !c.collider->isTrigger() && c.shape;
    // A triangle mesh is accepted on a kinematic body or without a body. Otherwise the collider
    // loses its object, its place in the body and its owner.
    if (owner && solid && c.geometry.kind == ShapeKind::TriangleMesh && !owner->rigidbody->isKinematic()) {
        Log::Error("Non-convex MeshCollider with non-kinematic Rigidbody is not supported: '" +
                   c.collider->sceneObject()->name() + "' is left out of the simulation.");
        RemoveObject(c);
        DetachFromBody(c);
        c.sim.owner = nullptr;
        return;
    }
    bool part = owner && solid;
    // Detaching marks the old body for a rebuild. When a collider moves from body A to body B, A
    // is marked here and B further down. A changed shape on the same body is detached and then
    // listed anew.
    if (c.body && (c.body != owner || !part || shapeChanged)) DetachFromBody(c);
    c.sim.owner = owner;
    // Must come before AddObject, which reads the trigger flags set here, and before the owner's
    // rebuild, which reads the layer.
    UpdateFilterData(c);
    if (part) {
        // A part collides through its body's shape; with an object of its own it would be in the
        // world twice.
        RemoveObject(c);
        c.object.reset();
        // A collider that is already a part is not added again, or `solids` would list it twice.
        if (c.body != owner) {
            c.body = owner;
            owner->solids.push_back(&c);
        }
        MarkBodyDirty(*owner);
        return;
    }
    if (!c.shape) {
        RemoveObject(c);
        return;
    }
    AddObject(c);
}

void PhysicsWorld::RebuildShape(ColliderState& c) {
    if (c.shape) retiredShapes_.push_back(std::move(c.shape));
    c.shape = MakeShape(c.geometry);
    if (c.shape) c.shape->setUserPointer(&c);
    // An existing object must be switched to the new shape before the flush frees the old one. If
    // no shape was made, the object goes as well.
    if (c.object) {
        if (c.shape) {
            c.object->setCollisionShape(c.shape.get());
        } else {
            RemoveObject(c);
            c.object.reset();
        }
    }
}

// Takes the collider off the list at once, but the body's Bullet shape still contains it until the
// rebuild. sim.owner is left as it is; callers that need to change it do so themselves.
void PhysicsWorld::DetachFromBody(ColliderState& c) {
    if (!c.body) return;
    std::erase(c.body->solids, &c);
    MarkBodyDirty(*c.body);
    c.body = nullptr;
    c.childIndex = -1;
}

void PhysicsWorld::AddObject(ColliderState& c) {
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(&c.sim);
        c.object->setCollisionShape(c.shape.get());
    }
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Bullet still finds the contacts of a trigger but does not push anything apart.
    if (c.sim.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.objectPose = WorldPose(c.transform);
    MarkMoved(c.sim);
    c.object->setWorldTransform(ToBt(ShapeFrame(c.geometry, c.objectPose)));
    if (c.inWorld) {
        dynamics_->refreshBroadphaseProxy(c.object.get());
    } else {
        // Group 1 and mask -1 carry no layers; those are in the layerBits and collidesWith of the
        // SimObject.
        dynamics_->addCollisionObject(c.object.get(), 1, -1);
        c.inWorld = true;
    }
    // The proxy exists only once the object has been added, so the earlier TagProxy in
    // UpdateFilterData could not mark a new one.
    TagProxy(c);
    // The object was placed, not moved in steps: the difference to its old box must not be taken
    // for motion and stretch the new box.
    c.boundsKnown = false;
    UpdateBox(c);
    // Static: never simulated, and counted as asleep so that only awake bodies (or triggers) pair with it.
    c.object->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::UpdateBox(ColliderState& c) {
    if (!c.sim.boundsTrigger) {
        // The collider may have been a trigger by bounds until now, so its entry is dropped.
        boundsTriggers_.Remove(c);
        dynamics_->updateSingleAabb(c.object.get());
        return;
    }
    // Nothing but the pair tests reads a trigger by bounds' box, so the broad phase can hold a larger one: grown by
    // a margin and by its motion over the next few steps (at most sixteen times its own size), it is re-inserted
    // into the tree only when the object leaves that box, instead of at every step. A re-insertion searches both
    // trees and looks up every pair it meets, which costs far more than the few extra pairs a longer box holds: a
    // swinging chain of a thousand links re-inserts 30 % of its links a step instead of 70 %. The lead must cover
    // the steps even where an object moves by more than its size a step: the lower links of a long falling chain
    // move by two and a half sizes, and with a lead of at most four sizes re-entered their boxes every other step.
    constexpr float kLeadSteps = 4.0f, kLeadSizes = 16.0f, kMargin = 0.05f;
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btVector3 min, max;
    c.shape->getAabb(c.object->getWorldTransform(), min, max);
    min -= pad;
    max += pad;
    // Motion is the shift of the lower corner since the last update, and zero when no earlier box
    // is known.
    const btVector3 motion = c.boundsKnown ? min - c.boundsMin : btVector3(0, 0, 0);
    c.boundsMin = min;
    c.boundsMax = max;
    c.boundsKnown = true;
    btBroadphaseProxy* proxy = c.object->getBroadphaseHandle();
    if (!proxy) {
        boundsTriggers_.Remove(c);
        return;
    }
    boundsTriggers_.Place(c);
    const btVector3 heldMin = proxy->m_aabbMin, heldMax = proxy->m_aabbMax;
    if (heldMin.x() <= min.x() && heldMin.y() <= min.y() && heldMin.z() <= min.z() && heldMax.x() >= max.x() &&
        heldMax.y() >= max.y() && heldMax.z() >= max.z()) {
        // Still inside: the held box is handed over again, which costs the tree nothing and keeps the object
        // among the moving ones (one left alone goes to the resting ones, and coming back costs a re-insertion).
        SetTriggerBox(proxy, heldMin, heldMax);
        return;
    }
    // A box from 0 to 1 on an axis, moving by 0.5 a step, gets a lead of 2 and is held as -0.05 to
    // 3.05, which lasts for four more steps. At 5 a step the lead of 20 is cut to 16.
    const btVector3 size = (max - min) * kLeadSizes;
    btVector3 lead = motion * kLeadSteps;
    lead.setMin(size);
    lead.setMax(-size);
    const btVector3 margin(kMargin, kMargin, kMargin);
    // A lead stretches only the side that faces the motion: a positive one raises fatMax, a
    // negative one lowers fatMin.
    btVector3 fatMin = min - margin, fatMax = max + margin;
    fatMin.setMin(min + lead - margin);
    fatMax.setMax(max + lead + margin);
    SetTriggerBox(proxy, fatMin, fatMax);
}

void PhysicsWorld::SetTriggerBox(btBroadphaseProxy* proxy, const btVector3& min, const btVector3& max) {
    // A box that leaves the tree's is re-inserted, and then the trees are searched for what it meets. Triggers by
    // bounds pair with each other apart (BoundsTriggerPairs): while the broad phase holds nothing else, as where
    // another engine uses this one only to find its pairs, there is nothing to search for.
    broadphase_->m_deferedcollide = broadphase_->m_sets[0].m_leaves + broadphase_->m_sets[1].m_leaves ==
                                    boundsTriggers_.size();
    broadphase_->setAabb(proxy, min, max, dispatcher_.get());
    // Put back at once, so that boxes set by other calls are again searched for pairs immediately.
    broadphase_->m_deferedcollide = false;
}

// Keeps c.object allocated, so that AddObject can put it back later. May be called again for an
// object that is already out of the world.
void PhysicsWorld::RemoveObject(ColliderState& c) {
    boundsTriggers_.Remove(c);
    if (!c.inWorld) return;
    dynamics_->removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void PhysicsWorld::TagProxy(ColliderState& c) {
    btBroadphaseProxy* proxy = c.object ? c.object->getBroadphaseHandle() : nullptr;
    if (!proxy) return;
    if (c.sim.boundsTrigger)
        proxy->m_collisionFilterGroup |= kBoundsTriggerGroup;
    else
        proxy->m_collisionFilterGroup &= ~kBoundsTriggerGroup;
}

void PhysicsWorld::UpdateFilterData(ColliderState& c) {
    const PhysicsSettings& settings = PhysicsSettings::Get();
    c.layer = c.collider->sceneObject()->layer();
    // The layer must be from 0 to 31, as it is both a bit number and a row of the matrix: layer 5
    // gives the bit 32.
    c.sim.layerBits = 1u << c.layer;
    c.sim.collidesWith = settings.layerCollisionMask[c.layer];
    c.sim.trigger = c.collider->isTrigger();
    c.sim.boundsTrigger = c.sim.trigger && c.collider->triggerByBounds();
    // This record stands for a static or trigger object. Whether a body is dynamic is kept in the
    // body's own record by UpdateBodyFilter.
    c.sim.dynamic = false;
    TagProxy(c);
}

// Joins the layers of all parts: parts on layers 0 and 3 give layerBits 1 | 8 = 9. That makes it a
// coarse test, which can match although one particular part would not. A body without parts has
// both masks at zero.
void PhysicsWorld::UpdateBodyFilter(BodyState& b) {
    const PhysicsSettings& settings = PhysicsSettings::Get();
    b.sim.layerBits = 0;
    b.sim.collidesWith = 0;
    for (ColliderState* c : b.solids) {
        b.sim.layerBits |= 1u << c->layer;
        b.sim.collidesWith |= settings.layerCollisionMask[c->layer];
    }
    b.sim.dynamic = !b.rigidbody->isKinematic();
}

void PhysicsWorld::RemoveBodyFromWorld(BodyState& b) {
    if (!b.inWorld) return;
    // Constraints leave first, since they refer to the body being removed.
    RemoveConstraintsOf(b);
    dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsWorld::RebuildBody(BodyState& b) {
    b.dirty = false;
    // Bullet sorts a body into its lists when it is added, according to its flags and mass, so it
    // is taken out before they change and added again at the end.
    RemoveBodyFromWorld(b);
    std::vector<ColliderState*> parts;
    for (ColliderState* c : b.solids)
        if (c->shape) parts.push_back(c);
    // Sorting by id makes the order of the compound's children independent of the order in which
    // colliders were attached; EraseState shuffles the collider list.
    std::sort(parts.begin(), parts.end(), [](auto* x, auto* y) { return x->id < y->id; });
    b.solids = parts;
    b.objectPose = WorldPose(b.transform);
    b.seenChange = b.transform->changeCount();
    MarkMoved(b.sim);
    b.volume = 0.0f;
    for (ColliderState* c : parts) b.volume += ShapeVolume(c->geometry);
    const Rigidbody& rb = *b.rigidbody;
    // One collider on the body's own object needs no compound: its shape centre serves as the
    // centre of mass. A centre set by the user can lie elsewhere, and then a compound has to shift
    // the shape.
    bool single = parts.size() == 1 && parts[0]->transform == b.transform && !rb.centerOfMassSet_;
    b.sim.single = single ? parts[0] : nullptr;
    if (parts.empty()) {
        // Retired, not destroyed: the Bullet body points to the compound until the next line
        // replaces it.
        if (b.compound) retiredCompounds_.push_back(std::move(b.compound));
        b.body->setCollisionShape(&b.empty);
        b.principal = btTransform(btQuaternion::getIdentity(), ToBt(rb.centerOfMassSet_ ? rb.centerOfMass_ : Vector3::zero));
        b.inertia = Vector3::one;
    } else if (single) {
        if (b.compound) retiredCompounds_.push_back(std::move(b.compound));
        ColliderState& c = *parts[0];
        c.childIndex = -1;
        c.chain.clear();
        b.body->setCollisionShape(c.shape.get());
        b.principal = btTransform(btQuaternion::getIdentity(), ToBt(c.geometry.center));
        btVector3 inertia;
        // b.inertia is kept for a mass of 1, and ApplyBodySettings multiplies it by the real mass.
        // A new mass therefore needs no rebuild.
        c.shape->calculateLocalInertia(1.0f, inertia);
        b.inertia = FromBt(inertia);
    } else {
        AssembleCompound(b, parts);
        b.body->setCollisionShape(b.compound.get());
    }
    ApplyBodySettings(b);
    // Bullet places a body by its centre of mass, not by the object's origin. An unrotated object
    // at (10, 0, 0) with its centre at (0, 1, 0) gives a Bullet position of (10, 1, 0).
    btTransform world = ToBt(b.objectPose.position, b.objectPose.rotation) * b.principal;
    b.body->setWorldTransform(world);
    // Bullet derives a kinematic body's velocity from the difference between these two transforms,
    // so leaving the old one would turn the placement into motion.
    b.body->setInterpolationWorldTransform(world);
    b.hasTarget = false;
    // Must precede addRigidBody, because adding already searches for pairs and runs them through
    // the filter.
    UpdateBodyFilter(b);
    dynamics_->addRigidBody(b.body.get(), 1, -1);
    b.inWorld = true;
    // Adding a body lets Bullet set its gravity, so the component's own choice is applied again.
    ApplyGravitySetting(b);
    if (!rb.isKinematic()) b.body->activate(true);
    ++b.generation;
    // Joints without a constraint are marked too, as this body may be the one they were waiting
    // for.
    for (auto& j : joints_)
        if (j->own == &b || j->connected == &b || !j->constraint) MarkJointDirty(*j, false);
}

void PhysicsWorld::AssembleCompound(BodyState& b, const std::vector<ColliderState*>& parts) {
    if (b.compound) retiredCompounds_.push_back(std::move(b.compound));
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    Pose toObject = Inverse(b.objectPose);
    std::vector<btTransform> frames;
    std::vector<btScalar> masses;
    float total = b.volume;
    for (ColliderState* c : parts) {
        // The shape's world pose is brought into the space of the body's object, so that scale and
        // offsets of the transforms in between are accounted for.
        Pose frame = toObject * ShapeFrame(c->geometry, WorldPose(c->transform));
        frames.push_back(ToBt(frame.position, frame.rotation));
        b.compound->addChildShape(frames.back(), c->shape.get());
        // Mass is shared out by volume: volumes of 3 and 1 give 0.75 and 0.25. If the total is
        // zero, the parts get equal shares. The shares add up to 1, so the inertia is again for a
        // unit mass.
        float share = total > 0.0f ? ShapeVolume(c->geometry) / total : 1.0f / static_cast<float>(parts.size());
        masses.push_back(share);
        // Records the local values of each transform from the collider up to, but not including,
        // the body's object: those on which the child's frame depends.
        c->chain.clear();
        for (Transform* t = c->transform; t && t != b.transform; t = t->parent())
            c->chain.push_back({t->localPosition(), t->localRotation(), t->localScale()});
    }
    btTransform principal;
    btVector3 inertia;
    // Finds the centre of mass and the axes in which the inertia is diagonal, the form in which
    // Bullet takes it.
    b.compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    // A centre set by the user replaces just the origin; the axes and moments computed from the
    // parts stay.
    if (b.rigidbody->centerOfMassSet_) principal.setOrigin(ToBt(b.rigidbody->centerOfMass_));
    btTransform fromPrincipal = principal.inverse();
    for (size_t i = 0; i < parts.size(); ++i) {
        // The children are moved into the principal frame, as the body's origin must be its centre
        // of mass. `false` puts off the bounds, which are computed once after the loop.
        b.compound->updateChildTransform(static_cast<int>(i), fromPrincipal * frames[i], false);
        parts[i]->childIndex = static_cast<int>(i);
    }
    b.compound->recalculateLocalAabb();
    b.principal = principal;
    b.inertia = FromBt(inertia);
}

void PhysicsWorld::ApplyBodySettings(BodyState& b) {
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Flags are written before the mass, because setMassProps itself updates the static flag: a
    // mass of 0 sets it, any other clears it.
    if (rb.isKinematic()) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(rb.mass_, ToBt(b.inertia * rb.mass_));
    }
    body.updateInertiaTensor();
    // Bullet scales velocity by (1 - damping)^dt, so this formula gives a decay of exp(-drag *
    // dt). A drag of 1 becomes about 0.632 and leaves about 37 % of the speed after one second.
    // Negative drag counts as 0.
    auto damping = [](float drag) { return Maths::Clamp01(1.0f - std::exp(-std::max(drag, 0.0f))); };
    body.setDamping(damping(rb.drag_), damping(rb.angularDrag_));
    auto factor = [&rb](RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
        auto free = [&rb](RigidbodyConstraints f) { return HasFlag(rb.constraints_, f) ? 0.0f : 1.0f; };
        return btVector3(free(x), free(y), free(z));
    };
    using RC = RigidbodyConstraints;
    btVector3 linear = factor(RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ);
    btVector3 angular = factor(RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ);
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // Bullet only filters what changes the velocity: a frozen axis must also stop moving now.
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
    // The threshold is an energy per unit of mass, v * v / 2, while Bullet wants a speed: 0.005
    // gives sqrt(0.01) = 0.1.
    float sleepSpeed = std::sqrt(2.0f * std::max(rb.sleepThreshold(), 0.0f));
    body.setSleepingThresholds(sleepSpeed, sleepSpeed);
    ApplyGravitySetting(b);
}

void PhysicsWorld::ApplyGravitySetting(BodyState& b) {
    btRigidBody& body = *b.body;
    if (b.rigidbody->useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(PhysicsSettings::Get().gravity));
    } else {
        // The flag only stops the world from handing out its gravity; what the body already holds
        // must be zeroed separately.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::BodySettingsChanged(BodyState& b) {
    // A dirty body gets these settings from RebuildBody at the next flush.
    if (b.dirty) return;
    ApplyBodySettings(b);
    // A sleeping body would not react to the new settings until something else woke it.
    if (!b.rigidbody->isKinematic()) b.body->activate(true);
}

}  // namespace engine::detail
