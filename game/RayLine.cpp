/*
 * Casts a ray from the object's current position each frame, keeps the prize it finds and moves
 * the line's end to match.
 */
#include "game/RayLine.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace engine;

void RayLine::OnCreate() {
    mytrans = transform();
    ray = Ray();
}

void RayLine::OnFrame() {
    Vector3 origin = mytrans->position();
    fwd = mytrans->forward();
    ray = Ray(origin, fwd);
    if (LR) LR->SetPosition(0, origin);
    // Only the prize layer (8); trigger volumes such as the claw tip's are not seen.
    if (Physics::Raycast(origin, fwd, hit, 30.0f, 1 << 8, TriggerQuery::Ignore)) {
        Collider* collider = hit.collider();
        // The collider may sit on a child of the prize, so the search climbs the parents; a hit
        // without a GifSet clears TDS.
        TDS = collider ? collider->GetComponentInParent<GifSet>() : nullptr;
        if (TDS) TDS->setReducetime(1.5f);
        if (LR) LR->SetPosition(1, hit.point);
    } else if (LR) {
        LR->SetPosition(1, ray.GetPoint(20.0f));
    }
}
