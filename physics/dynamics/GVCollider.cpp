#include "physics/dynamics/GVCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

namespace {
// The layers a collider takes while no world exists: the world's defaults.
constexpr int kDefaultStaticLayer = 8;
constexpr int kDefaultDynamicLayer = 9;
}  // namespace

void GVCollider::InitAfterResetScales() {}

bool GVCollider::CanHandleCollision(GVCollider*) { return false; }

int GVCollider::Collide(GVCollider*, std::vector<GVContactGeom>&) { return 0; }

void GVCollider::SetUpAtCreation() {
    gvRigidbody = GetGVRigidbody();
    updateLayer();
}

void GVCollider::OnEnable() {
    if (GVEngine* world = GVEngine::Instance()) world->RegisterCollider(this);
}

void GVCollider::OnDisable() {
    if (GVEngine* world = GVEngine::Instance()) world->UnregisterCollider(this);
}

void GVCollider::OnTransformParentChanged() {
    gvRigidbody = GetGVRigidbody();
    updateLayer();
}

void GVCollider::SetGVRigidbody(GVRigidbody* body) {
    gvRigidbody = body;
    updateLayer();
}

void GVCollider::updateLayer() {
    const GVEngine* world = GVEngine::Instance();
    const bool isStatic = !gvRigidbody;
    int layer;
    if (world)
        layer = isStatic ? world->LAYER_STATIC : world->LAYER_DYNAMIC;
    else
        layer = isStatic ? kDefaultStaticLayer : kDefaultDynamicLayer;
    gameObject()->setLayer(layer);
}

GVRigidbody* GVCollider::GetGVRigidbody() const {
    for (const engine::Transform* t = transform(); t; t = t->parent())
        if (GVRigidbody* body = t->gameObject()->GetComponent<GVRigidbody>()) return body;
    return nullptr;
}

engine::Plane GVCollider::GetPlane() const {
    engine::Plane plane;
    plane.normal = transform()->up();
    plane.distance = -engine::Vector3::Dot(plane.normal, transform()->position());
    return plane;
}

void GVCollider::registerCollision(engine::GameObject* other) {
    if (!other) return;
    GVCollider* col1 = other->GetComponent<GVCollider>();
    if (!col1) return;
    if (!enabled() || !col1->enabled()) return;
    // Two static colliders never form a pair, nor do two colliders of one body.
    if (gvRigidbody.get() == col1->gvRigidbody.get()) return;
    GVEngine* world = GVEngine::Instance();
    if (!world) return;
    if (!world->collisionBetweenConnectedBodies &&
        GVRigidbody::AreConnected(gvRigidbody.get(), col1->gvRigidbody.get()))
        return;
    world->RegisterCollision(this, col1);
}

}  // namespace GV
