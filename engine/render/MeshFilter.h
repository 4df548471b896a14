#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

/// The mesh a MeshRenderer on the same object draws.
class MeshFilter final : public Component {
    ENGINE_COMPONENT(MeshFilter, Component)
public:
    MeshFilter() = default;
    /// A copy shares the mesh until it asks for its own.
    MeshFilter(const MeshFilter& source);

    /// The mesh shared with every filter that uses it; may be null.
    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh);
    /// This filter's own copy of its mesh, made on first use (an empty mesh when there is none): editing it
    /// changes no other filter.
    Mesh& mesh();

private:
    std::shared_ptr<Mesh> sharedMesh_;
    bool instanced_ = false;
};

}  // namespace engine
