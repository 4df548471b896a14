#include "physics/dynamics/GVCollision.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "physics/dynamics/GVCollider.h"
#include "physics/dynamics/GVContact.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

void GVCollision::Set(GVCollider* c0, GVCollider* c1) {
    col0 = c0;
    col1 = c1;
}

void GVCollision::Clear() {
    col0 = nullptr;
    col1 = nullptr;
    contactGeoms.clear();
}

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
    for (const GVContactGeom& geom : contactGeoms) {
        GVContact* contact = engine.getNextContact();
        // A pooled contact usually serves the same pair again: its handles are rewritten only when they change.
        if (contact->body0.get() != body0) contact->body0 = body0;
        if (contact->body1.get() != body1) contact->body1 = body1;
        contact->contactGeom = geom;
        if (contact->contactInfo.surface.get() != surface) contact->contactInfo.surface = surface;
        contact->transform()->SetPositionAndRotation(geom.pos, engine::Quaternion::LookRotation(geom.normal));
        contact->AttachContact();
        contact->contactInfo.fdir1 = engine::Vector3{};
        contact->oneOverNumContacts = oneOverCount;
        if (setup0) c0->contactSetup.Invoke(c0, contact);
        if (setup1) c1->contactSetup.Invoke(c1, contact);
    }
}

}  // namespace GV
