#pragma once
#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

namespace detail {
struct CookedMesh;
struct ShapeGeometry;
ShapeGeometry DescribeShape(const Collider& collider);
}  // namespace detail

/// The triangles of a mesh, or their convex hull. The mesh is read when it is assigned (or `convex` changes):
/// later edits of the mesh need a new assignment. A non-convex mesh collider is a surface without inside; on a
/// dynamic (non-kinematic) body it is left out of the simulation, with an error logged.
class MeshCollider final : public Collider {
    ENGINE_RUNTIME_COMPONENT(MeshCollider, Collider)
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return sharedMesh_; }
    void setSharedMesh(std::shared_ptr<const Mesh> mesh);
    bool convex() const { return convex_; }
    void setConvex(bool value);

private:
    friend detail::ShapeGeometry detail::DescribeShape(const Collider& collider);
    void Cook();

    std::shared_ptr<const Mesh> sharedMesh_;
    bool convex_ = false;
    /// The mesh as read at assignment; shared by copies. Null without a usable mesh.
    std::shared_ptr<const detail::CookedMesh> cooked_;
};

}  // namespace engine
