#include "physics/dynamics/GVCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "physics/dynamics/GVEngine.h"
#include "physics/dynamics/GVRigidbody.h"

namespace GV {

namespace {
// The layers a collider takes while no world exists: the world's defaults.
constexpr int kDefaultStaticLayer = 8;
constexpr int kDefaultDynamicLayer = 9;
}  // namespace

void GVCollider::InitAfterResetScales() {
    // The platform's physics only detects overlaps for this engine: it must never move the object itself.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->setIsKinematic(true);
    engine::Collider* shape = GetComponent<engine::Collider>();
    if (!shape) return;
    const std::type_info& kind = typeid(*shape);
    if (kind == typeid(engine::BoxCollider) || kind == typeid(engine::SphereCollider) ||
        kind == typeid(engine::CapsuleCollider))
        MakeBroadPhaseTrigger(*shape);
}

void GVCollider::MakeBroadPhaseTrigger(engine::Collider& shape) {
    shape.setIsTrigger(true);
    // Candidate pairs are all the engine needs: it tests the shapes itself.
    shape.setTriggerByBounds(true);
}

engine::Bounds GVCollider::GetBounds(const engine::Matrix4x4& worldToTriMesh) const {
    const engine::Vector3 centre = (worldToTriMesh * transform()->localToWorldMatrix()).MultiplyPoint(engine::Vector3{});
    engine::Vector3 e;
    if (const engine::Collider* shape = GetComponent<engine::Collider>()) e = shape->bounds().extents;
    const float half = e.magnitude() / transform()->lossyScale().x;
    return engine::Bounds(centre, engine::Vector3(half, half, half) * 2.0f);
}

engine::Collider* GVCollider::AddPlatformCollider() { return sceneObject()->AddComponent<engine::BoxCollider>(); }

bool GVCollider::CanHandleCollision(GVCollider*) { return false; }

int GVCollider::Collide(GVCollider*, std::vector<GVContactGeom>&) { return 0; }

void GVCollider::SetUpAtCreation() {
    if (!GetComponent<engine::Collider>())
        if (engine::Collider* shape = AddPlatformCollider()) MakeBroadPhaseTrigger(*shape);
    gvRigidbody = GetGVRigidbody();
    updateLayer();
}

void GVCollider::OnEnable() {
    if (GVEngine* world = GVEngine::Instance()) world->RegisterCollider(this);
}

void GVCollider::OnDisable() {
    if (GVEngine* world = GVEngine::Instance()) world->UnregisterCollider(this);
}

void GVCollider::OnParentChanged() {
    gvRigidbody = GetGVRigidbody();
    updateLayer();
}

void GVCollider::OnTriggerEnter(engine::Collider* other) {
    if (other) registerCollision(other->sceneObject());
}

void GVCollider::OnTriggerStay(engine::Collider* other) {
    if (other) registerCollision(other->sceneObject());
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
    sceneObject()->setLayer(layer);
}

GVRigidbody* GVCollider::GetGVRigidbody() const {
    for (const engine::Transform* t = transform(); t; t = t->parent())
        if (GVRigidbody* body = t->sceneObject()->GetComponent<GVRigidbody>()) return body;
    return nullptr;
}

engine::Plane GVCollider::GetPlane() const {
    engine::Plane plane;
    plane.normal = transform()->up();
    plane.distance = -engine::Vector3::Dot(plane.normal, transform()->position());
    return plane;
}

namespace {

// The first engine collider on `go`, found by the components' registered types: this runs for every trigger
// report, where a dynamic_cast per component was a good part of the cost. The runtime's own components (the
// object's transform and platform collider) are passed over by their mark without asking their type; the type is
// asked before the life mark, as it lies in the component itself while its life mark lies elsewhere.
GVCollider* FindCollider(const engine::SceneObject& go) {
    const engine::ComponentType& type = GVCollider::StaticType();
    for (const auto& c : go.components())
        if (!c->runtimeOwned() && c->type().IsSubclassOf(type) && c->alive()) return static_cast<GVCollider*>(c.get());
    return nullptr;
}

}  // namespace

void GVCollider::registerCollision(engine::SceneObject* other) {
    if (!other) return;
    GVCollider* col1 = FindCollider(*other);
    if (!col1) return;
    GVEngine* world = GVEngine::Instance();
    if (!world) return;
    // Each pair is reported from both sides: the second report finds it handled and needs nothing else.
    if (world->HandledThisStep(colliderId, col1->colliderId)) return;
    if (!enabled() || !col1->enabled()) return;
    // Two static colliders never form a pair, nor do two colliders of one body.
    if (gvRigidbody.get() == col1->gvRigidbody.get()) return;
    if (!world->collisionBetweenConnectedBodies &&
        GVRigidbody::AreConnected(gvRigidbody.get(), col1->gvRigidbody.get()))
        return;
    world->RegisterCollision(this, col1);
}

}  // namespace GV
