/*
 * Asks the built-in body each frame whether it sleeps and sets the mesh colour to match.
 */
#include "physics/tools/ShowPhysxSleeping.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(ShowPhysxSleeping);

void ShowPhysxSleeping::OnCreate() {
    auto* meshRenderer = GetComponent<engine::MeshRenderer>();
    if (meshRenderer && meshRenderer->sharedMaterial()) originalColor = meshRenderer->sharedMaterial()->color();
}

void ShowPhysxSleeping::OnFrame() {
    auto* meshRenderer = GetComponent<engine::MeshRenderer>();
    auto* collider = GetComponent<engine::Collider>();
    // Reached through the collider because the body may sit on a parent object, as it does for a
    // part of a compound.
    engine::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
    if (!meshRenderer || !body) return;
    meshRenderer->material().setColor(body->IsSleeping() ? sleepingColor : originalColor);
}

}  // namespace GV
