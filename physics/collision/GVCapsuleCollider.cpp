/*
 * Turns the dimensions of a platform box collider into a capsule: radius, length, mass, display
 * scale and the placement of its three spheres. SetUpAtCreation records the display's colour and
 * enabled state and hides it; InitAfterResetScales then computes the dimensions and hands over to
 * updateSize, which shows it again. OnFrame can recolour the display according to the object's
 * layer.
 */
#include "physics/collision/GVCapsuleCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "physics/collision/GVSphereCollider.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVMassBehaviour.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVCapsuleCollider);

using engine::Vector3;

void GVCapsuleCollider::SetUpAtCreation() {
    GVCollider::SetUpAtCreation();
    skinnedMeshRenderer = sceneObject()->GetComponentInChildren<engine::Renderer>(true);
    engine::Renderer* display = skinnedMeshRenderer.get();
    if (!display) return;
    if (display->sharedMaterial()) originalColor = display->sharedMaterial()->color();
    // Must be read before the display is hidden, or updateSize would never show it again.
    originalEnabled = display->enabled();
    // Hidden until it has the capsule's size.
    display->setEnabled(false);
}

void GVCapsuleCollider::InitAfterResetScales() {
    GVCollider::InitAfterResetScales();
    if (auto* box = GetComponent<engine::BoxCollider>()) {
        const Vector3 size = box->size();
        // A box with x = 1 and z = 3 gives radius 0.5 and length 2: sphere centres at z = 1 and
        // -1, tips at 1.5 and -1.5. The box's y is not used.
        radius = size.x / 2;
        length = size.z - size.x;
    }
    if (auto* mb = GetComponent<GVMassBehaviour>()) {
        using Mode = GVMassBehaviour::ComputeMode;
        if (mb->computeMode == Mode::ValueIsFinalMass) {
            // Built with density 1 for the shape, then adjusted to the wanted total. Radius and
            // length must already be set.
            mb->mass.SetCapsule(1, 2, radius, length);
            mb->mass.Adjust(mb->value);
        } else if (mb->computeMode == Mode::ValueIsDensity) {
            mb->mass.SetCapsule(mb->value, 2, radius, length);
        }
    }
    updateSize(sceneObject()->GetComponentInChildren<engine::Renderer>(true));
}

void GVCapsuleCollider::updateSize(engine::Renderer* display) {
    if (display) {
        display->transform()->setLocalScale(Vector3(2, 2, 2) * radius);
        if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(display))
            for (int shape : {0, 1}) skinned->SetBlendShapeWeight(shape, length / (4 * radius));
        // Only ever switches the display on, so one that was disabled at creation stays hidden.
        if (originalEnabled) display->setEnabled(true);
    }
    const struct {
        GVSphereCollider* sphere;
        float z;
    } spheres[] = {{sphereZP.get(), length / 2}, {sphereZN.get(), -length / 2}, {sphereZ0.get(), 0.0f}};
    for (const auto& s : spheres) {
        // A sphere whose handle is empty is skipped; the others are still placed.
        if (!s.sphere) continue;
        s.sphere->transform()->setLocalRotation(engine::Quaternion::identity);
        s.sphere->transform()->setLocalPosition({0, 0, s.z});
        s.sphere->radius = radius;
        // The radius is kept twice, in the sphere collider and its platform counterpart, and both
        // must agree.
        if (auto* platform = s.sphere->GetComponent<engine::SphereCollider>()) platform->setRadius(radius);
    }
}

void GVCapsuleCollider::OnFrame() {
    engine::Renderer* display = skinnedMeshRenderer.get();
    const GVEngine* world = GVEngine::Instance();
    // On any other layer the display keeps its last colour.
    if (!display || !showAutoDisabled || !world) return;
    const int layer = sceneObject()->layer();
    if (layer == world->LAYER_DYNAMIC)
        display->material().setColor(originalColor);
    else if (layer == world->LAYER_STATIC)
        display->material().setColor(disabledColor);
}

}  // namespace GV
