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
    for (const GVContactGeom& geom : contactGeoms) {
        GVContact* contact = engine.getNextContact();
        contact->body0 = c0->gvRigidbody.get();
        contact->body1 = c1->gvRigidbody.get();
        contact->contactGeom = geom;
        contact->contactInfo.surface = engine.defaultSurfaceParameters;
        contact->transform()->SetPositionAndRotation(geom.pos, engine::Quaternion::LookRotation(geom.normal));
        contact->AttachContact();
        contact->contactInfo.fdir1 = engine::Vector3{};
        contact->oneOverNumContacts = oneOverCount;
        c0->contactSetup.Invoke(c0, contact);
        c1->contactSetup.Invoke(c1, contact);
    }
}

}  // namespace GV
