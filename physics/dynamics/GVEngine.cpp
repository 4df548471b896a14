/*
 * Runs the world's fixed step and keeps the registries, pair stamps and pools it draws on.
 * Whatever registers is also queued, and Step initialises the queues before it sorts the bodies,
 * saves their poses, solves and finally moves them. RegisterCollision builds a pair's contacts at
 * once, so a step solves what was gathered since the one before, then empties the records and
 * drops the links so that the pools can be used again from the start. engineTime_ goes up last,
 * which puts the stamps of those pairs out of date.
 */
#include "physics/dynamics/GVEngine.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "physics/dynamics/DebugLines.h"
#include "physics/dynamics/GVCollider.h"
#include "physics/dynamics/GVContact.h"
#include "physics/dynamics/GVProfiler.h"
#include "physics/dynamics/GVResetScale.h"
#include "physics/dynamics/GVRigidbody.h"
#include "physics/dynamics/Logo.h"
#include "physics/dynamics/TransformExtension.h"
#include "physics/dynamics/Vector3Extension.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVEngine);

namespace {

// Erases at most one entry and keeps the order of the rest; an item that is not in the list
// changes nothing.
template <class T>
void RemoveFirst(std::vector<engine::Handle<T>>& list, const T* item) {
    auto it = std::find_if(list.begin(), list.end(), [item](const engine::Handle<T>& h) { return h.get() == item; });
    if (it != list.end()) list.erase(it);
}

// The loop goes by index and reads the size anew each time, so a call may append to the same list:
// the new entry runs in this pass, where an iterator could have been invalidated.
template <class T, class F>
void RunAndClear(std::vector<engine::Handle<T>>& list, F call) {
    // Entries destroyed since they were queued read null and are skipped.
    for (size_t i = 0; i < list.size(); ++i)
        if (T* item = list[i].get()) call(item);
    list.clear();
}

}  // namespace

void GVEngine::OnCreate() {
    // Added before the handle is stored below, so that defaultSurfaceParameters has a component to
    // refer to.
    if (!GetComponent<GVSurfaceParameters>()) sceneObject()->AddComponent<GVSurfaceParameters>();
    if (!GetComponent<GVProfiler>()) sceneObject()->AddComponent<GVProfiler>();
    Logo();
    Singleton<GVEngine>::OnCreate();
    p.body.reserve(10);
    p.joint.reserve(10);
    p.stack.reserve(10);
    p2.joint.reserve(10);
    p2.jinfo.resize(10);
    p2.binfo.resize(10);
    p2.J.resize(10);
    defaultSurfaceParameters = GetComponent<GVSurfaceParameters>();
    qs.num_iterations = numIterations;
    qs.w = 1.3f;
    // The solver's row shuffles draw from the global generator: seeding it here makes runs replay exactly.
    engine::Random::InitState(0);
    WarnAboutLayer(LAYER_STATIC, "Static");
    WarnAboutLayer(LAYER_DYNAMIC, "Dynamic");
    engine::Log::Info("GVEngine OnCreate on " + name());
}

void GVEngine::WarnAboutLayer(int layer, const char* layerName) const {
    if (engine::LayerMask::NameToLayer(layerName) != layer)
        engine::Log::Warning("Layer " + std::to_string(layer) + " is used by GVEngine and should be named " +
                             layerName);
}

void GVEngine::OnEnable() { engine::Log::Info("GVEngine OnEnable on " + name()); }

void GVEngine::OnFirstFrame() {
    ResetTransformsAndInitColliders();
    ContactsObject();
    reducingPoolsTime = engine::Time::realtimeSinceStartup();
}

void GVEngine::OnDestroy() {
    if (contacts) engine::Object::Destroy(contacts.get());
    contacts = nullptr;
}

// Made on demand, and made again if something else destroyed the object, since the handle then
// reads null.
engine::SceneObject* GVEngine::ContactsObject() {
    if (!contacts) contacts = engine::SceneObject::Create("Contacts", transform());
    return contacts.get();
}

void GVEngine::setNumIterations(int value) {
    numIterations = value;
    // qs holds its own copy of the count, taken in OnCreate, so both are written here.
    qs.num_iterations = value;
}

void GVEngine::RegisterCollider(GVCollider* collider) {
    colliders.emplace_back(collider);
    collidersToInitAfterResetScales.emplace_back(collider);
    // A collider that registers again keeps its id, and with it its row and column in the stamp
    // table. A new id equal to the side widens the table by half: id 100 with side 100 gives 150.
    if (collider->colliderId >= 0) return;
    int id = currentColliderId;
    if (id >= collisionTableSize_) GrowCollisionTable(id * 3 / 2);
    collider->colliderId = id;
    ++currentColliderId;
}

void GVEngine::GrowCollisionTable(int side) {
    // The stamps are carried over, so a pair already handled in this step is not handled twice.
    std::vector<int> grown(static_cast<size_t>(side) * side, 0);
    // Rows are copied one by one because their offsets depend on the side: going from 100 to 150,
    // the pair (1, 2) moves from index 102 to 152.
    for (int row = 0; row < collisionTableSize_; ++row)
        std::copy_n(collisionTable_.begin() + row * collisionTableSize_, collisionTableSize_,
                    grown.begin() + row * side);
    collisionTable_ = std::move(grown);
    collisionTableSize_ = side;
}

void GVEngine::UnregisterCollider(GVCollider* collider) { RemoveFirst(colliders, collider); }

void GVEngine::RegisterRigidbody(GVRigidbody* body) {
    rigidbodies.emplace_back(body);
    rigidbodiesToSetMassOn.emplace_back(body);
    needToSortRigidbodies = true;
}

void GVEngine::UnregisterRigidbody(GVRigidbody* body) {
    RemoveFirst(rigidbodies, body);
    // Taken out of the queue too, so that the next pass does not call SetMass on a body that has
    // left.
    RemoveFirst(rigidbodiesToSetMassOn, body);
    needToSortRigidbodies = true;
}

void GVEngine::RegisterJoint(GVJoint* joint) {
    joints.emplace_back(joint);
    jointsToInitAfterResetScales.emplace_back(joint);
}

void GVEngine::UnregisterJoint(GVJoint* joint) { RemoveFirst(joints, joint); }

void GVEngine::RegisterResetScale(GVResetScale* resetScale) { resetScales.emplace_back(resetScale); }

// The list lasts only until the next pass, which drops destroyed resetters first and empties it at
// the end.
void GVEngine::UnregisterResetScale(GVResetScale*) {}

void GVEngine::RegisterCollision(GVCollider* col0, GVCollider* col1) {
    int id0 = col0->colliderId;
    int id1 = col1->colliderId;
    if (id0 < 0 || id1 < 0) return;
    if (HandledThisStep(id0, id1)) return;
    // Leaves before the pair is stamped, so a pair turned away here does not count as handled.
    if (currentCollision >= MAXCOLLISIONSPERSTEP) {
        WarnOnce(Warning::CollisionLimit, "GVEngine: more than 65536 collider pairs in one step; the rest wait for "
                                          "a later step");
        return;
    }
    GVCollision* record = getNextCollision();
    record->Set(col0, col1);
    collisions.push_back(record);
    // A pair without points still uses up a record and is stamped below, so it is not tested again
    // in this step. Handlers run after SetupContact, when the contacts have been set up.
    if (record->GenerateContactGeoms_Managed() >= 1) {
        record->SetupContact(*this);
        GVRigidbody* body0 = col0->gvRigidbody.get();
        GVRigidbody* body1 = col1->gvRigidbody.get();
        if (body0 && body0->onCollision.count() > 0) body0->onCollision.Invoke(record);
        if (body1 && body1->onCollision.count() > 0) body1->onCollision.Invoke(record);
    }
    const int stamp = engineTime_ + 2;
    // Written in both orders, so the lookup works whichever collider reports first. The index is
    // computed after the handlers have run, as a handler that registers a collider may widen the
    // table. Stamps start at 2 and so cannot be mistaken for the 0 of a pair never handled.
    collisionTable_[id0 * collisionTableSize_ + id1] = stamp;
    collisionTable_[id1 * collisionTableSize_ + id0] = stamp;
}

void GVEngine::ContactsLinked(GVRigidbody* body) { linkedBodies.emplace_back(body); }

// The pool holds pointers, so growing it does not move the records, and the addresses kept in
// `collisions` stay valid.
GVCollision* GVEngine::getNextCollision() {
    if (currentCollision == static_cast<int>(collisionsPool.size()))
        collisionsPool.push_back(std::make_unique<GVCollision>());
    GVCollision* record = collisionsPool[currentCollision].get();
    ++currentCollision;
    maxNumCollisions = std::max(maxNumCollisions, currentCollision);
    return record;
}

GVContact* GVEngine::getNextContact() {
    if (currentContact == static_cast<int>(contactsPool.size())) contactsPool.emplace_back();
    // The pooled contacts lie scattered in memory and are reached in pool order: a few slots ahead, they are
    // fetched while the pairs before them are set up.
    constexpr size_t kPrefetchAhead = 4;
    // The sum stands on the left because size() - 4 would wrap round to a huge number for a pool
    // of fewer than four slots.
    if (currentContact + kPrefetchAhead < contactsPool.size())
        contactsPool[currentContact + kPrefetchAhead].Prefetch(sizeof(GVContact));
    engine::Handle<GVContact>& slot = contactsPool[currentContact];
    GVContact* contact = slot.get();
    if (!contact) {
        // A new contact, or one whose object something else destroyed: numbered after its place in the pool.
        char contactName[32];
        std::snprintf(contactName, sizeof contactName, "Contact %03d", currentContact);
        engine::SceneObject* go = engine::SceneObject::Create(contactName, ContactsObject()->transform());
        contact = go->AddComponent<GVContact>();
        slot = contact;
    }
    ++currentContact;
    maxNumContacts = std::max(maxNumContacts, currentContact);
    return contact;
}

void GVEngine::WarnOnce(Warning which, std::string_view message) {
    // Each warning owns the bit of its enum value: LongStep is 1 and uses the mask 2. The enum
    // must stay within the bits of an unsigned.
    const unsigned bit = 1u << static_cast<unsigned>(which);
    if (warned_ & bit) return;
    warned_ |= bit;
    engine::Log::Warning(message);
}

void GVEngine::ResetTransformsAndInitColliders() {
    if (!resetScales.empty()) {
        // Null handles go first because the loops and the comparison below dereference every
        // entry.
        std::erase_if(resetScales, [](const engine::Handle<GVResetScale>& r) { return !r; });
        for (auto& r : resetScales) r->depthInHierarchy = TransformExtension::GetDepthInHierarchy(r->transform());
        std::stable_sort(resetScales.begin(), resetScales.end(),
                         [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
        // All of them save before the first one resets, so that none saves a transform another has
        // already altered.
        for (auto& r : resetScales) r->SaveTransform();
        RunAndClear(resetScales, [](GVResetScale* r) { r->ResetTheScale(); });
    }
    if (!collidersToInitAfterResetScales.empty())
        RunAndClear(collidersToInitAfterResetScales, [](GVCollider* c) { c->InitAfterResetScales(); });
    if (!rigidbodiesToSetMassOn.empty()) RunAndClear(rigidbodiesToSetMassOn, [](GVRigidbody* b) { b->SetMass(); });
    // Joints come last: GVDistance, for one, stores its ends in the bodies' frames, which a later
    // change of scale would put out of place.
    if (!jointsToInitAfterResetScales.empty())
        RunAndClear(jointsToInitAfterResetScales, [](GVJoint* j) { j->InitAfterResetScales(); });
}

void GVEngine::SortRigidbodies() {
    // The comparison dereferences both handles, so destroyed bodies must be gone before the sort.
    std::erase_if(rigidbodies, [](const engine::Handle<GVRigidbody>& b) { return !b; });
    std::sort(rigidbodies.begin(), rigidbodies.end(),
              [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    needToSortRigidbodies = false;
}

void GVEngine::Step() {
    const float h = engine::Time::fixedDeltaTime();
    if (h > MAXSTABLESTEP) {
        char message[160];
        std::snprintf(message, sizeof message,
                      "GVEngine: the fixed step of %g s is longer than the %g s the world stays stable at; stacks may "
                      "sink and fall apart",
                      h, MAXSTABLESTEP);
        WarnOnce(Warning::LongStep, message);
    }
    ResetTransformsAndInitColliders();
    if (needToSortRigidbodies) SortRigidbodies();
    for (auto& handle : rigidbodies) {
        GVRigidbody* body = handle.get();
        if (!body) continue;
        // Called before the pose is saved, so that previousPosition and previousRotation hold the
        // state it leaves behind.
        body->KeepFiniteState();
        body->previousPosition = body->transform()->position();
        body->previousRotation = body->transform()->rotation();
    }
    // Must come before the clean-up below: the solver finds the contacts through the contactNodes
    // that DropContacts empties.
    ProcessIslands();
    for (GVCollision* record : collisions) record->Recycle();
    collisions.clear();
    currentCollision = 0;
    // The links go before the slots are handed out again: one left behind would lead a body to a
    // contact that by then serves another pair.
    DropContacts();
    currentContact = 0;
    for (auto& handle : rigidbodies)
        if (GVRigidbody* body = handle.get()) {
            body->FixedStep();
            body->KeepFiniteMotion();
        }
    if (engine::Time::realtimeSinceStartup() - reducingPoolsTime > 3.0f) TrimPools();
    ++engineTime_;
}

void GVEngine::DropContacts() {
    for (auto& handle : rigidbodies)
        if (GVRigidbody* body = handle.get()) body->contactNodes.clear();
    // Bodies outside the registry (disabled ones) may hold links too: every body linked into is named here.
    for (auto& handle : linkedBodies)
        if (GVRigidbody* body = handle.get()) body->contactNodes.clear();
    linkedBodies.clear();
}

// Shrinks each pool to at most one and a half times its peak use since the last trim: with a peak
// of 100, a pool of 400 drops to 150, and with a peak of 0 it is emptied. Step calls this after
// clearing `collisions`, so no pointer there refers to a record freed here.
void GVEngine::TrimPools() {
    while (static_cast<float>(collisionsPool.size()) > 1.5f * static_cast<float>(maxNumCollisions))
        collisionsPool.pop_back();
    maxNumCollisions = 0;
    while (static_cast<float>(contactsPool.size()) > 1.5f * static_cast<float>(maxNumContacts)) {
        // A slot is only a handle, so the scene object has to be destroyed separately; a slot that
        // already reads null is just dropped.
        if (GVContact* contact = contactsPool.back().get()) engine::Object::Destroy(contact->sceneObject());
        contactsPool.pop_back();
    }
    // Starting again from 0 lets the next trim judge by the use of its own period, not by an old
    // peak.
    maxNumContacts = 0;
    reducingPoolsTime = engine::Time::realtimeSinceStartup();
}

void GVEngine::DrawContactGeoms() {
    if (!drawPhysics) return;
    const engine::Color yellow{1.0f, 1.0f, 0.0f, 1.0f};
    const engine::Color orange{1.0f, 128.0f / 255.0f, 0.0f, 1.0f};
    // Step empties this list, so only pairs registered since the last step are drawn.
    for (const GVCollision* record : collisions) {
        for (const GVContactGeom& g : record->contactGeoms) {
            Vector3Extension::Draw(g.pos, 0.1f, engine::Color::red);
            // Yellow marks a wheel against a triangle edge, orange a wheel against a plane. This
            // line has a fixed length of 0.2 to show the direction; the black one is as long as
            // the depth.
            const engine::Color& color = g.side1 == 11 ? yellow : (g.side1 == 10 ? orange : engine::Color::white);
            DebugLines::Line(g.pos, g.pos + g.normal * 0.2f, color);
            DebugLines::Line(g.pos, g.pos + g.normal * g.depth, engine::Color::black);
        }
    }
}

}  // namespace GV
