#include "engine/physics/ContactEvents.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {
namespace {

/// The runtime's own components never react to physics callbacks: skipping them saves building a Collision for
/// objects that carry nothing else. Their mark lies in the component itself, its life mark elsewhere.
bool MayReact(const Component& c) { return c.created() && !c.runtimeOwned() && c.alive(); }

bool Receives(const SceneObject* go) {
    if (!go || !go->alive() || !go->activeInHierarchy()) return false;
    for (auto& c : go->components())
        if (MayReact(*c)) return true;
    return false;
}

/// Calls `hook` on each component of `go` that may react, disabled ones included, while `go` stays active.
template <class F>
void SendToObject(SceneObject* go, F&& hook) {
    if (!go) return;
    const auto& comps = go->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        if (!go->alive() || !go->activeInHierarchy()) return;
        Component* c = comps[i].get();
        if (!MayReact(*c)) continue;
        try {
            hook(*c);
        } catch (const std::exception& e) {
            Log::Exception(e.what());
        } catch (...) {
            Log::Exception("unknown exception");
        }
    }
}

/// The objects a side's callbacks go to: its collider's and, when different, its body's.
template <class F>
void SendToSide(Collider* collider, Rigidbody* body, F&& hook) {
    SceneObject* own = collider->sceneObject();
    SceneObject* bodyObject = body ? body->sceneObject() : nullptr;
    SendToObject(own, hook);
    if (bodyObject && bodyObject != own) SendToObject(bodyObject, hook);
}

uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

}  // namespace

Collider* ContactEvents::Side::GetCollider() const { return kept ? keptCollider.get() : collider; }

Rigidbody* ContactEvents::Side::GetBody() const { return kept ? keptBody.get() : body; }

void ContactEvents::Gather(const PhysicsWorld& world, btDispatcher& dispatcher, float contactOffset) {
    KeepGone();
    Read(world, dispatcher, contactOffset);
    std::swap(previousTriggers_, triggers_);
    std::swap(previousContacts_, contacts_);
    std::swap(previousPoints_, points_);
    Collect(rawTriggers_, triggers_, nullptr);
    Collect(rawContacts_, contacts_, &points_);
}

void ContactEvents::Read(const PhysicsWorld& world, btDispatcher& dispatcher, float contactOffset) {
    rawTriggers_.clear();
    rawContacts_.clear();
    uint32_t order = 0;
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        int count = manifold->getNumContacts();
        if (count == 0) continue;
        const SimObject* sim0 = SimOf(manifold->getBody0());
        const SimObject* sim1 = SimOf(manifold->getBody1());
        bool trigger = sim0->trigger || sim1->trigger;
        // A pair of sleeping bodies was not looked at this step: it only has to be kept.
        bool quiet = !trigger && !manifold->getBody0()->isActive() && !manifold->getBody1()->isActive();
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& cp = manifold->getContactPoint(i);
            ColliderState* c0 = world.SlotCollider(cp.m_index0);
            ColliderState* c1 = world.SlotCollider(cp.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            float distance = cp.getDistance();
            if (trigger ? distance > 0.0f : distance >= contactOffset) continue;
            bool flip = c1->id < c0->id;
            ColliderState* a = flip ? c1 : c0;
            ColliderState* b = flip ? c0 : c1;
            Raw raw{PairKey(a->id, b->id), order++, a, b, quiet, {}};
            if (trigger) {
                rawTriggers_.push_back(raw);
                break;  // one point tells the overlap
            }
            Vector3 normalOnB = FromBt(cp.m_normalWorldOnB);
            raw.point.position = FromBt((cp.m_positionWorldOnA + cp.m_positionWorldOnB) * 0.5f);
            raw.point.normalTowardA = flip ? -normalOnB : normalOnB;
            raw.point.separation = distance;
            raw.point.impulse = cp.getAppliedImpulse();
            rawContacts_.push_back(raw);
            if (quiet) break;
        }
    }
    ReadBoundsTriggers(world, order);
}

namespace {

/// Calls `meets` with each collider of `side` whose box meets [min, max]: the object's own collider, or each part
/// of a compound body that may meet `trigger` by layer.
template <class F>
void EachColliderMeeting(const SimObject& side, const btCollisionObject& object, const ColliderState& trigger,
                         const btVector3& min, const btVector3& max, F&& meets) {
    if (side.single) {
        meets(side.single);
        return;
    }
    const BodyState* body = side.owner;
    if (!body || !body->compound) return;
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    for (ColliderState* part : body->solids) {
        if (part->childIndex < 0 || !CollidersMayMeet(trigger, *part)) continue;
        btVector3 partMin, partMax;
        body->compound->getChildShape(part->childIndex)
            ->getAabb(object.getWorldTransform() * body->compound->getChildTransform(part->childIndex), partMin,
                      partMax);
        if (TestAabbAgainstAabb2(partMin - pad, partMax + pad, min, max)) meets(part);
    }
}

}  // namespace

void ContactEvents::ReadBoundsTriggers(const PhysicsWorld& world, uint32_t& order) {
    const btOverlappingPairCache& cache = world.pairs();
    const btBroadphasePair* pairs = cache.getOverlappingPairArrayPtr();
    const int count = cache.getNumOverlappingPairs();
    // A pair's report names its colliders in the order of their ids.
    auto report = [&](ColliderState* x, ColliderState* y) {
        const bool flip = y->id < x->id;
        ColliderState* a = flip ? y : x;
        ColliderState* b = flip ? x : y;
        rawTriggers_.push_back({PairKey(a->id, b->id), order++, a, b, false, {}});
    };
    // The proxies of the pairs lie scattered: fetched a few pairs ahead, they are in cache when their pair comes up.
    constexpr int kAhead = 8;
    for (int i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            __builtin_prefetch(pairs[i + kAhead].m_pProxy0);
            __builtin_prefetch(pairs[i + kAhead].m_pProxy1);
        }
        const btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
        const btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const SimObject* s0 = SimOf(o0);
        const SimObject* s1 = SimOf(o1);
        // Two triggers by bounds are paired apart (below).
        if (!s0 || !s1 || s0->boundsTrigger == s1->boundsTrigger) continue;
        // A trigger is always an object of its own collider; the other side may be a compound body. The broad
        // phase holds grown boxes of triggers by bounds, and keeps a pair a while after its boxes part: the boxes
        // themselves decide.
        const bool firstIsTrigger = s0->boundsTrigger;
        const SimObject& triggerSim = firstIsTrigger ? *s0 : *s1;
        const SimObject& otherSim = firstIsTrigger ? *s1 : *s0;
        const btBroadphaseProxy* otherProxy = firstIsTrigger ? p1 : p0;
        ColliderState* trigger = triggerSim.single;
        if (!trigger) continue;
        if (!TestAabbAgainstAabb2(trigger->boundsMin, trigger->boundsMax, otherProxy->m_aabbMin,
                                  otherProxy->m_aabbMax))
            continue;
        EachColliderMeeting(otherSim, firstIsTrigger ? *o1 : *o0, *trigger, trigger->boundsMin,
                            trigger->boundsMax, [&](ColliderState* other) {
                                if (other != trigger) report(trigger, other);
                            });
    }
    // Two triggers by bounds whose boxes meet pair as the broad phase would let them, within what is left of the
    // bound on pairs.
    using Report = decltype(report);
    struct Pairs final : BoundsTriggerPairs::Visitor {
        Pairs(Report& add, const PhysicsWorld& world, int room) : add(add), world(world), room(room) {}
        bool Meet(ColliderState& a, ColliderState& b) override {
            if (!MayPair(a.sim, b.sim)) return true;
            if (made >= room && world.filter().Full(made)) return false;
            ++made;
            add(&a, &b);
            return true;
        }
        Report& add;
        const PhysicsWorld& world;
        const int room;
        int made = 0;
    } search(report, world, kMaxOverlappingPairs - count);
    world.SearchBoundsTriggers(search);
}

void ContactEvents::Collect(std::vector<Raw>& raw, std::vector<Pair>& pairs, std::vector<Point>* points) {
    std::sort(raw.begin(), raw.end(),
              [](const Raw& x, const Raw& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    pairs.clear();
    if (points) points->clear();
    auto side = [](ColliderState* c) {
        Side s;
        s.collider = c->collider;
        if (c->sim.owner) {
            s.body = c->sim.owner->rigidbody;
            s.velocity = FromBt(c->sim.owner->preStepVelocity);
        }
        return s;
    };
    for (size_t i = 0; i < raw.size();) {
        size_t end = i;
        bool quiet = true;
        for (; end < raw.size() && raw[end].key == raw[i].key; ++end) quiet = quiet && raw[end].quiet;
        Pair& pair = pairs.emplace_back();
        pair.key = raw[i].key;
        pair.a = side(raw[i].a);
        pair.b = side(raw[i].b);
        pair.quiet = quiet;
        if (points) {
            pair.firstPoint = static_cast<int>(points->size());
            pair.pointCount = static_cast<int>(end - i);
            for (size_t k = i; k < end; ++k) points->push_back(raw[k].point);
        }
        i = end;
    }
}

void ContactEvents::Forget(Collider* collider, Rigidbody* body) {
    if (collider) goneColliders_.push_back({collider, Handle<Collider>(collider)});
    if (body) goneBodies_.push_back({body, Handle<Rigidbody>(body)});
}

void ContactEvents::KeepGone() {
    if (goneColliders_.empty() && goneBodies_.empty()) return;
    std::sort(goneColliders_.begin(), goneColliders_.end());
    std::sort(goneBodies_.begin(), goneBodies_.end());
    auto find = [](auto& gone, const auto* pointer) {
        auto it = std::lower_bound(gone.begin(), gone.end(), pointer, [](auto& g, const auto* p) { return g.pointer < p; });
        return it != gone.end() && it->pointer == pointer ? &*it : nullptr;
    };
    for (auto* list : {&triggers_, &previousTriggers_, &contacts_, &previousContacts_}) {
        for (Pair& pair : *list) {
            for (Side* side : {&pair.a, &pair.b}) {
                if (side->kept) continue;
                auto* collider = find(goneColliders_, side->collider);
                auto* body = side->body ? find(goneBodies_, side->body) : nullptr;
                if (!collider && !body) continue;
                // What is not gone is still in the simulation, so its plain pointer is still good.
                side->kept = true;
                side->keptCollider = collider ? collider->handle : Handle<Collider>(side->collider);
                side->keptBody = body ? body->handle : Handle<Rigidbody>(side->body);
            }
        }
    }
    goneColliders_.clear();
    goneBodies_.clear();
}

void ContactEvents::Dispatch() {
    // A handler that steps the simulation itself would change the lists under this walk.
    if (dispatching_) return;
    dispatching_ = true;
    DispatchTriggers();
    DispatchContacts();
    dispatching_ = false;
}

void ContactEvents::DispatchTriggers() {
    size_t p = 0, c = 0;
    while (p < previousTriggers_.size() || c < triggers_.size()) {
        if (c == triggers_.size() || (p < previousTriggers_.size() && previousTriggers_[p].key < triggers_[c].key)) {
            SendTrigger(previousTriggers_[p++], Phase::Exit);
        } else if (p == previousTriggers_.size() || triggers_[c].key < previousTriggers_[p].key) {
            SendTrigger(triggers_[c++], Phase::Enter);
        } else {
            SendTrigger(triggers_[c++], Phase::Stay);
            ++p;
        }
    }
}

void ContactEvents::DispatchContacts() {
    size_t p = 0, c = 0;
    while (p < previousContacts_.size() || c < contacts_.size()) {
        if (c == contacts_.size() || (p < previousContacts_.size() && previousContacts_[p].key < contacts_[c].key)) {
            SendContact(previousContacts_[p++], previousPoints_, Phase::Exit);
        } else if (p == previousContacts_.size() || contacts_[c].key < previousContacts_[p].key) {
            SendContact(contacts_[c++], points_, Phase::Enter);
        } else {
            if (!contacts_[c].quiet) SendContact(contacts_[c], points_, Phase::Stay);
            ++c;
            ++p;
        }
    }
}

void ContactEvents::SendTrigger(const Pair& pair, Phase phase) {
    KeepGone();
    Collider* a = pair.a.GetCollider();
    Collider* b = pair.b.GetCollider();
    if (!a || !b) return;
    auto send = [phase](Collider* other) {
        return [phase, other](Component& c) {
            if (phase == Phase::Enter) c.OnTriggerEnter(other);
            else if (phase == Phase::Stay) c.OnTriggerStay(other);
            else c.OnTriggerExit(other);
        };
    };
    SendToSide(a, pair.a.GetBody(), send(b));
    KeepGone();
    // The first side's handlers may have destroyed either collider (Forget then cleared the plain pointers).
    a = pair.a.GetCollider();
    b = pair.b.GetCollider();
    if (a && b && a->alive() && b->alive()) SendToSide(b, pair.b.GetBody(), send(a));
}

void ContactEvents::SendContact(const Pair& pair, const std::vector<Point>& points, Phase phase) {
    const Side* sides[2] = {&pair.a, &pair.b};
    for (int s = 0; s < 2; ++s) {
        KeepGone();
        const Side& self = *sides[s];
        const Side& other = *sides[1 - s];
        Collider* selfCollider = self.GetCollider();
        Collider* otherCollider = other.GetCollider();
        if (!selfCollider || !otherCollider || !selfCollider->alive() || !otherCollider->alive()) return;
        Rigidbody* body = self.GetBody();
        SceneObject* own = selfCollider->sceneObject();
        SceneObject* bodyObject = body ? body->sceneObject() : nullptr;
        if (!Receives(own) && !(bodyObject && bodyObject != own && Receives(bodyObject))) continue;
        // Side a's points carry normals toward a; side b sees them reversed.
        float sign = s == 0 ? 1.0f : -1.0f;
        // One record for every report, its contact list's room kept (dispatch never nests).
        static Collision scratch;
        Collision& collision = scratch;
        collision.collider_ = otherCollider;
        collision.rigidbody_ = other.GetBody();
        collision.relativeVelocity_ = other.velocity - self.velocity;
        collision.contacts_.clear();
        collision.impulse_ = Vector3::zero;
        if (phase != Phase::Exit) {
            for (int i = 0; i < pair.pointCount; ++i) {
                const Point& p = points[static_cast<size_t>(pair.firstPoint + i)];
                collision.contacts_.push_back({p.position, p.normalTowardA * sign, p.separation, selfCollider, otherCollider});
                collision.impulse_ += p.normalTowardA * (sign * p.impulse);
            }
        }
        SendToSide(selfCollider, body, [&collision, phase](Component& c) {
            if (phase == Phase::Enter) c.OnCollisionEnter(collision);
            else if (phase == Phase::Stay) c.OnCollisionStay(collision);
            else c.OnCollisionExit(collision);
        });
    }
}

}  // namespace engine::detail
