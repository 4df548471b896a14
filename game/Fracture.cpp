#include "game/Fracture.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Fracture);

void Fracture::OnCreate() { RB = GetComponent<Rigidbody>(); }

// The contact callback comes after the step that resolved the contact, so the body's velocity may already be
// stopped by it: the speed the contact began with counts too.
void Fracture::OnCollisionEnter(const Collision& collision) {
    if (RB) velocity = RB->velocity();
    float speed = std::max(velocity.magnitude(), collision.relativeVelocity().magnitude());
    if (speed < BreakSpeed) return;
    if (breakable) return;  // an object breaks once
    if (!parts) return;
    Break();
}

void Fracture::Break() {
    SceneObject* set = Object::Instantiate(parts->sceneObject(), transform()->position(), transform()->rotation());
    breakable = set->transform();
    breakable->setLocalScale(transform()->localScale());
    for (int i = 0; i < breakable->childCount(); ++i) SetUpFragment(*breakable->GetChild(i)->sceneObject());
    Object::Destroy(set, FragmentSetLife);
    Object::Destroy(sceneObject());
}

// Renderers here draw one material, so the fragment's own material takes over the look of the whole object.
void Fracture::SetUpFragment(SceneObject& fragment) {
    auto* look = GetComponent<Renderer>();
    if (auto* renderer = fragment.GetComponent<Renderer>(); renderer && look) renderer->material() = look->material();
    if (!fragment.GetComponent<Rigidbody>()) fragment.AddComponent<Rigidbody>()->setVelocity(velocity);
    if (!fragment.GetComponent<MeshCollider>()) {
        auto* collider = fragment.AddComponent<MeshCollider>();
        if (auto* filter = fragment.GetComponent<MeshFilter>()) collider->setSharedMesh(filter->sharedMesh());
        collider->setConvex(true);
    }
    Object::Destroy(&fragment, Random::Range(FragmentLifeMin, FragmentLifeMax));
}
