#include "effects/SoildShadowPlane.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(SoildShadowPlane);

// The plane leaves its caster's hierarchy (so it does not turn with it) but stays in the same object group, whose
// top object's name tells its own surfaces apart from the ones it may land on.
void SoildShadowPlane::OnFirstFrame() {
    mytran = transform();
    if (!castingPoint) return;
    if (Renderer* r = GetComponent<Renderer>()) r->setEnabled(true);
    castingPoint->SetParent(transform()->parent());
    Transform* top = transform()->root();
    if (top != transform()) transform()->SetParent(top);
}

void SoildShadowPlane::OnLateFrame() {
    if (!castingPoint) return;
    VV = castingPoint->position();
    transform()->setPosition(VV);
    const std::string& ownGroup = transform()->root()->name();
    float best = -999999.0f;
    Physics::RaycastAll(VV + Vector3::up * 0.5f, Vector3::down, hits_);
    for (const RaycastHit& hit : hits_) {
        Transform* hitTransform = hit.transform();
        if (!hitTransform || hitTransform->root()->name() == ownGroup) continue;
        float height = hit.point.y + buffer;
        if (!(best < height)) continue;
        VV = Vector3(VV.x, height, VV.z);
        transform()->setPosition(VV);
        transform()->LookAt(VV + hit.normal);
        best = height;
    }
}
