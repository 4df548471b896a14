#include "engine/physics/ContactEvents.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine::detail {
namespace {

/// The runtime's own components, which never react to physics callbacks: skipping them saves building a
/// Collision for objects that carry nothing else.
bool IsRuntimeComponent(const Component& c) {
    static const ComponentType* const types[] = {
        &Transform::StaticType(),      &Rigidbody::StaticType(),  &BoxCollider::StaticType(),
        &SphereCollider::StaticType(), &CapsuleCollider::StaticType(), &MeshCollider::StaticType(),
        &CharacterController::StaticType(), &HingeJoint::StaticType(), &FixedJoint::StaticType(),
    };
    const ComponentType* t = &c.type();
    return std::find(std::begin(types), std::end(types), t) != std::end(types);
}

bool Receives(const GameObject* go) {
    if (!go || !go->alive() || !go->activeInHierarchy()) return false;
    for (auto& c : go->components())
        if (c->alive() && c->awake() && !IsRuntimeComponent(*c)) return true;
    return false;
}

/// Calls `hook` on each component of `go` that may react, disabled ones included, while `go` stays active.
template <class F>
void SendToObject(GameObject* go, F&& hook) {
    if (!go) return;
    const auto& comps = go->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        if (!go->alive() || !go->activeInHierarchy()) return;
        Component* c = comps[i].get();
        if (!c->alive() || !c->awake() || IsRuntimeComponent(*c)) continue;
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
    GameObject* own = collider->gameObject();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    SendToObject(own, hook);
    if (bodyObject && bodyObject != own) SendToObject(bodyObject, hook);
}

uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

}  // namespace

void ContactEvents::Gather(const PhysicsWorld& world, btDispatcher& dispatcher, float contactOffset) {
    rawTriggers_.clear();
    rawContacts_.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        int count = manifold->getNumContacts();
        if (count == 0) continue;
        const SimObject* sim0 = SimOf(manifold->getBody0());
        const SimObject* sim1 = SimOf(manifold->getBody1());
        bool trigger = sim0->trigger || sim1->trigger;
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
            Raw raw{PairKey(a->id, b->id), a, b, quiet, {}};
            if (!trigger) {
                Vector3 normalOnB = FromBt(cp.m_normalWorldOnB);
                raw.point.position = FromBt((cp.m_positionWorldOnA + cp.m_positionWorldOnB) * 0.5f);
                raw.point.normalTowardA = flip ? -normalOnB : normalOnB;
                raw.point.separation = distance;
                raw.point.impulse = cp.getAppliedImpulse();
            }
            (trigger ? rawTriggers_ : rawContacts_).push_back(raw);
        }
    }
    std::swap(previousTriggers_, triggers_);
    std::swap(previousContacts_, contacts_);
    std::swap(previousPoints_, points_);
    Collect(rawTriggers_, triggers_, nullptr);
    Collect(rawContacts_, contacts_, &points_);
}

void ContactEvents::Collect(std::vector<Raw>& raw, std::vector<Pair>& pairs, std::vector<Point>* points) {
    std::stable_sort(raw.begin(), raw.end(), [](const Raw& x, const Raw& y) { return x.key < y.key; });
    pairs.clear();
    if (points) points->clear();
    for (size_t i = 0; i < raw.size();) {
        size_t end = i;
        bool quiet = true;
        for (; end < raw.size() && raw[end].key == raw[i].key; ++end) quiet = quiet && raw[end].quiet;
        auto side = [](ColliderState* c) {
            Side s{Handle<Collider>(c->collider), Handle<Rigidbody>(), Vector3::zero};
            if (c->body) {
                s.body = c->body->rigidbody;
                s.velocity = FromBt(c->body->preStepVelocity);
            }
            return s;
        };
        Pair pair{raw[i].key, side(raw[i].a), side(raw[i].b), quiet, 0, 0};
        if (points) {
            pair.firstPoint = static_cast<int>(points->size());
            pair.pointCount = static_cast<int>(end - i);
            for (size_t k = i; k < end; ++k) points->push_back(raw[k].point);
        }
        pairs.push_back(std::move(pair));
        i = end;
    }
}

void ContactEvents::Dispatch() {
    // Handlers may change the simulation (and so the next Gather): work on copies of this step's lists.
    std::vector<Pair> previousTriggers = previousTriggers_, triggers = triggers_;
    std::vector<Pair> previousContacts = previousContacts_, contacts = contacts_;
    std::vector<Point> previousPoints = previousPoints_, points = points_;
    DispatchTriggers(previousTriggers, triggers);
    DispatchContacts(previousContacts, previousPoints, contacts, points);
}

void ContactEvents::Clear() {
    triggers_.clear();
    previousTriggers_.clear();
    contacts_.clear();
    previousContacts_.clear();
    points_.clear();
    previousPoints_.clear();
}

void ContactEvents::DispatchTriggers(const std::vector<Pair>& previous, const std::vector<Pair>& current) {
    size_t p = 0, c = 0;
    while (p < previous.size() || c < current.size()) {
        if (c == current.size() || (p < previous.size() && previous[p].key < current[c].key)) {
            SendTrigger(previous[p++], Phase::Exit);
        } else if (p == previous.size() || current[c].key < previous[p].key) {
            SendTrigger(current[c++], Phase::Enter);
        } else {
            SendTrigger(current[c++], Phase::Stay);
            ++p;
        }
    }
}

void ContactEvents::DispatchContacts(const std::vector<Pair>& previous, const std::vector<Point>& previousPoints,
                                     const std::vector<Pair>& current, const std::vector<Point>& currentPoints) {
    size_t p = 0, c = 0;
    while (p < previous.size() || c < current.size()) {
        if (c == current.size() || (p < previous.size() && previous[p].key < current[c].key)) {
            SendContact(previous[p++], previousPoints, Phase::Exit);
        } else if (p == previous.size() || current[c].key < previous[p].key) {
            SendContact(current[c++], currentPoints, Phase::Enter);
        } else {
            if (!current[c].quiet) SendContact(current[c], currentPoints, Phase::Stay);
            ++c;
            ++p;
        }
    }
}

void ContactEvents::SendTrigger(const Pair& pair, Phase phase) {
    Collider* a = pair.a.collider.get();
    Collider* b = pair.b.collider.get();
    if (!a || !b) return;
    auto send = [phase](Collider* other) {
        return [phase, other](Component& c) {
            if (phase == Phase::Enter) c.OnTriggerEnter(other);
            else if (phase == Phase::Stay) c.OnTriggerStay(other);
            else c.OnTriggerExit(other);
        };
    };
    SendToSide(a, pair.a.body.get(), send(b));
    if (a->alive() && b->alive()) SendToSide(b, pair.b.body.get(), send(a));
}

void ContactEvents::SendContact(const Pair& pair, const std::vector<Point>& points, Phase phase) {
    const Side* sides[2] = {&pair.a, &pair.b};
    for (int s = 0; s < 2; ++s) {
        const Side& self = *sides[s];
        const Side& other = *sides[1 - s];
        Collider* selfCollider = self.collider.get();
        Collider* otherCollider = other.collider.get();
        if (!selfCollider || !otherCollider) return;
        Rigidbody* body = self.body.get();
        GameObject* own = selfCollider->gameObject();
        GameObject* bodyObject = body ? body->gameObject() : nullptr;
        if (!Receives(own) && !(bodyObject && bodyObject != own && Receives(bodyObject))) continue;
        // Side a's points carry normals toward a; side b sees them reversed.
        float sign = s == 0 ? 1.0f : -1.0f;
        Collision collision;
        collision.collider_ = other.collider;
        collision.rigidbody_ = other.body;
        collision.relativeVelocity_ = other.velocity - self.velocity;
        if (phase != Phase::Exit) {
            collision.contacts_.reserve(static_cast<size_t>(pair.pointCount));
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
