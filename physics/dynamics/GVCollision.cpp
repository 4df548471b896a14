#include "physics/dynamics/GVCollision.h"

#include <bit>
#include <cstdint>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "physics/dynamics/GVCollider.h"
#include "physics/dynamics/GVContact.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

namespace {

bool SameBits(const engine::Vector3& a, const engine::Vector3& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// The turn of a contact's object in its parent's frame, kept from one point to the next: the points of a pair
// mostly share their normal and their objects one parent, so the look rotation and the parent's world rotation
// are computed once for them. Reused only for the same parent and bit for bit the same normal.
class ContactTurn {
public:
    engine::Quaternion Local(const engine::Transform* parent, const engine::Vector3& normal) {
        if (!valid_ || parent != parent_ || !SameBits(normal, normal_)) {
            const engine::Quaternion world = engine::Quaternion::LookRotation(normal);
            local_ = parent ? engine::Quaternion::Inverse(parent->rotation()) * world : world;
            parent_ = parent;
            normal_ = normal;
            valid_ = true;
        }
        return local_;
    }
    /// A handler may have moved anything, the parent included.
    void Forget() { valid_ = false; }

private:
    bool valid_ = false;
    const engine::Transform* parent_ = nullptr;
    engine::Vector3 normal_;
    engine::Quaternion local_;
};

}  // namespace

void GVCollision::Set(GVCollider* c0, GVCollider* c1) {
    if (col0.get() != c0) col0 = c0;
    if (col1.get() != c1) col1 = c1;
}

void GVCollision::Clear() {
    col0 = nullptr;
    col1 = nullptr;
    contactGeoms.clear();
}

void GVCollision::Recycle() { contactGeoms.clear(); }

int GVCollision::GenerateContactGeoms_Managed() {
    GVCollider* a = col0;
    GVCollider* b = col1;
    if (!a || !b) return 0;
    if (a->CanHandleCollision(b)) return a->Collide(b, contactGeoms);
    if (b->CanHandleCollision(a)) {
        std::swap(col0, col1);
        return b->Collide(a, contactGeoms);
    }
    return 0;
}

int GVCollision::Collide(GVCollider* c0, GVCollider* c1) {
    Set(c0, c1);
    return GenerateContactGeoms_Managed();
}

void GVCollision::SetupContact(GVEngine& engine) {
    GVCollider* c0 = col0;
    GVCollider* c1 = col1;
    float oneOverCount = 1.0f / static_cast<float>(contactGeoms.size());
    GVRigidbody* body0 = c0->gvRigidbody.get();
    GVRigidbody* body1 = c1->gvRigidbody.get();
    GVSurfaceParameters* surface = engine.defaultSurfaceParameters.get();
    const bool setup0 = c0->contactSetup.count() > 0;
    const bool setup1 = c1->contactSetup.count() > 0;
    ContactTurn turn;
    for (const GVContactGeom& geom : contactGeoms) {
        if (engine.currentContact >= GVEngine::MAXCONTACTSPERSTEP) {
            engine.WarnOnce(GVEngine::Warning::ContactLimit,
                            "GVEngine: more than 65536 contact points in one step; the rest wait for a later step");
            return;
        }
        GVContact* contact = engine.getNextContact();
        // A pooled contact usually serves the same pair again: its handles are rewritten only when they change.
        if (contact->body0.get() != body0) contact->body0 = body0;
        if (contact->body1.get() != body1) contact->body1 = body1;
        contact->contactGeom = geom;
        if (contact->contactInfo.surface.get() != surface) contact->contactInfo.surface = surface;
        // The object's pose only serves viewing: it is placed while the world draws its contacts, as
        // SetPositionAndRotation sets it (the position, then the look rotation).
        if (engine.drawPhysics) {
            engine::Transform* pose = contact->transform();
            pose->setPosition(geom.pos);
            pose->setLocalRotation(turn.Local(pose->parent(), geom.normal));
        }
        contact->AttachContact();
        contact->contactInfo.fdir1 = engine::Vector3{};
        contact->oneOverNumContacts = oneOverCount;
        if (setup0) c0->contactSetup.Invoke(c0, contact);
        if (setup1) c1->contactSetup.Invoke(c1, contact);
        if (setup0 || setup1) turn.Forget();
    }
}

}  // namespace GV
