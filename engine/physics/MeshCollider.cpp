/*
 * Cooks the mesh into collision data when it is assigned or convex changes, then announces the new
 * shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/CookedMesh.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshCollider);

// Assigning the same mesh again still cooks it, which takes in its edits.
void MeshCollider::setSharedMesh(std::shared_ptr<const Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    Cook();
}

void MeshCollider::setConvex(bool value) {
    if (convex_ == value) return;
    convex_ = value;
    Cook();
}

void MeshCollider::Cook() {
    cooked_ = detail::CookedMesh::Cook(sharedMesh_.get(), convex_);
    ShapeChanged();
}

}  // namespace engine
