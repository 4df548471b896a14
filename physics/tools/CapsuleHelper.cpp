/*
 * The display found at creation is scaled on request and recoloured every frame from the sleep
 * state of the body. Resizing is not automatic, whereas the colour needs no call.
 */
#include "physics/tools/CapsuleHelper.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(CapsuleHelper);

void CapsuleHelper::OnCreate() {
    display = GetComponentInChildren<engine::Renderer>(true);
    // Without a material the waking colour stays at its default, black.
    if (display && display->sharedMaterial()) originalColor = display->sharedMaterial()->color();
}

void CapsuleHelper::UpdateSize() {
    auto* capsule = GetComponent<engine::CapsuleCollider>();
    if (!capsule) {
        engine::Log::Warning("CapsuleHelper on " + sceneObject()->name() + " has no capsule collider to fit");
        return;
    }
    if (!display) return;
    const float r = capsule->radius();
    const float h = capsule->height();
    display->transform()->setLocalScale(engine::Vector3(2 * r, 2 * r, 2 * r));
    // The uniform scale covers the caps, and the weights add the remaining length. Radius 0.5 and
    // height 2 give scale 1 and weights (2 - 1) / 2 = 0.5; height 2r gives 0, a plain sphere.
    blendShapeWeights[0] = blendShapeWeights[1] = (h - 2 * r) / (4 * r);
    if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(display.get()))
        for (int shape : {0, 1}) skinned->SetBlendShapeWeight(shape, blendShapeWeights[shape]);
}

float CapsuleHelper::GetBlendShapeWeight(int index) const {
    return index == 0 || index == 1 ? blendShapeWeights[index] : 0.0f;
}

void CapsuleHelper::OnFrame() {
    auto* collider = GetComponent<engine::Collider>();
    engine::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
    if (!display || !body) return;
    display->material().setColor(body->IsSleeping() ? sleepingColor : originalColor);
}

}  // namespace GV
