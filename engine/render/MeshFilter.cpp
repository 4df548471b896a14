/*
 * Holds a shared mesh and replaces it with a private copy the first time an editable one is asked
 * for.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshFilter);

// instanced_ is not copied and stays false, so the new filter clones the mesh before its first
// edit.
MeshFilter::MeshFilter(const MeshFilter& source) : Component(source), sharedMesh_(source.sharedMesh_) {}

void MeshFilter::setSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    instanced_ = false;
}

Mesh& MeshFilter::mesh() {
    if (!instanced_ || !sharedMesh_) {
        auto copy = sharedMesh_ ? std::make_shared<Mesh>(*sharedMesh_) : std::make_shared<Mesh>();
        if (sharedMesh_) copy->name += " Instance";
        sharedMesh_ = std::move(copy);
        instanced_ = true;
    }
    return *sharedMesh_;
}

}  // namespace engine
