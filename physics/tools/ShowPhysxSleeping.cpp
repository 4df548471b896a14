#include "physics/tools/ShowPhysxSleeping.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(ShowPhysxSleeping);

void ShowPhysxSleeping::Awake() {
    auto* meshRenderer = GetComponent<engine::MeshRenderer>();
    if (meshRenderer && meshRenderer->sharedMaterial()) originalColor = meshRenderer->sharedMaterial()->color();
}

void ShowPhysxSleeping::Update() {
    auto* meshRenderer = GetComponent<engine::MeshRenderer>();
    auto* collider = GetComponent<engine::Collider>();
    engine::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
    if (!meshRenderer || !body) return;
    meshRenderer->material().setColor(body->IsSleeping() ? sleepingColor : originalColor);
}

}  // namespace GV
