#include "game/LaserPlane.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

using namespace engine;

void LaserPlane::OnCreate() { VVadd = Vector3(0, 10, 0); }

void LaserPlane::OnFirstFrame() {
    mytran = transform();
    VV = Vector3::zero;
    cc = Color();
    if (auto* renderer = GetComponent<Renderer>()) {
        if (renderer->sharedMaterial()) ccopy = renderer->sharedMaterial()->color();
        renderer->setEnabled(true);
    }
    Transform* formerParent = mytran->parent();
    if (castingPoint) castingPoint->SetParent(formerParent);
    Transform* root = mytran->root();
    if (root != mytran.get()) mytran->SetParent(root);
}

void LaserPlane::OnLateFrame() {
    if (castingPoint) mytran->setPosition(castingPoint->position());
    Vector3 spot = mytran->position();
    const std::string& ownRoot = mytran->root()->name();
    // Queries return hits nearest first; they are taken farthest first, so that the last accepted hit, the one
    // that places the spot, is the nearest surface under the casting point: the top of the pile. Every accepted
    // prize on the way is highlighted. Trigger volumes are not surfaces.
    Physics::RaycastAll(spot + Vector3(0, 1, 0), Vector3::down, hits_, 9.0f, Physics::AllLayers, TriggerQuery::Ignore);
    std::reverse(hits_.begin(), hits_.end());
    for (const RaycastHit& hit : hits_) {
        Collider* collider = hit.collider();
        if (!collider || collider->transform()->root()->name() == ownRoot) continue;
        if (!(hit.point.y + buffer < 0.0f)) {
            VVadd.y = 0.0f;
            continue;
        }
        VV = Vector3(spot.x, hit.point.y + buffer, spot.z);
        mytran->setPosition(VV);
        mytran->LookAt(VV + hit.normal);
        VVadd.y = 0.01f;
        Same = collider->sceneObject();
        // Pooled prizes hang under the pool's object: the prize is looked for on the hit object and its
        // ancestors, not on the hierarchy's root.
        TDS = collider->GetComponentInParent<GifSet>();
        if (TDS) TDS->setReducetime(1.5f);
    }
    if (LR) {
        if (orginpoint) LR->SetPosition(0, orginpoint->position());
        LR->SetPosition(1, VV - VVadd);
    }
}
