#include "physics/dynamics/GVResetScale.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "physics/dynamics/GVCollider.h"
#include "physics/dynamics/GVEngine.h"

namespace GV {

ENGINE_REGISTER_COMPONENT(GVResetScale);

using engine::Vector3;

int GVResetScale::CompareTo(const GVResetScale& other) const {
    if (depthInHierarchy < other.depthInHierarchy) return -1;
    return depthInHierarchy > other.depthInHierarchy ? 1 : 0;
}

void GVResetScale::OnCreate() {
    if (auto* box = GetComponent<engine::BoxCollider>()) originalBoxSize = box->size();
}

void GVResetScale::OnEnable() {
    if (registered) return;
    GVEngine* world = GVEngine::Instance();
    if (!world) return;
    world->RegisterResetScale(this);
    registered = true;
}

void GVResetScale::OnDisable() {
    if (!registered) return;
    if (GVEngine* world = GVEngine::Instance()) world->UnregisterResetScale(this);
    registered = false;
}

void GVResetScale::SaveTransform() {
    engine::Transform* t = transform();
    worldPosition = t->position();
    worldRotation = t->rotation();
    worldScale = t->lossyScale();
}

void GVResetScale::BakeMesh() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    // The object's own copy: a mesh asset shared with other objects keeps its vertices.
    engine::Mesh& mesh = filter->mesh();
    const engine::Matrix4x4 toWorld = transform()->localToWorldMatrix();
    std::vector<Vector3> vertices = mesh.vertices();
    for (Vector3& v : vertices) v = toWorld.MultiplyPoint3x4(v);
    mesh.setVertices(std::move(vertices));
    mesh.RecalculateBounds();
}

void GVResetScale::ResetTheScale() {
    engine::Transform* t = transform();
    const Vector3 s = worldScale;
    // At the origin with every scaled ancestor already baked, the object's transform is the pure scale s.
    t->setPosition(Vector3{});
    t->setLocalScale(s);
    t->setRotation(engine::Quaternion::identity);
    BakeMesh();
    // A capsule takes its size from its platform box, so it is baked here with it. The size is read as it stands
    // now, not as it was at creation: a size a scene sets after adding the resetter counts, and a second bake
    // (after a re-enable) keeps the box matching the already baked mesh instead of shrinking it back.
    if (auto* box = GetComponent<engine::BoxCollider>()) {
        originalBoxSize = box->size();
        box->setSize(Vector3::Scale(s, originalBoxSize));
    }
    for (GVCollider* collider : sceneObject()->GetComponents<GVCollider>()) collider->BakeScale(s);
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->setRadius(sphere->radius() * s.z);
    t->setLocalScale(Vector3::one);
    t->setPosition(worldPosition);
    t->setRotation(worldRotation);
}

}  // namespace GV
