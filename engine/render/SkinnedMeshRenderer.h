#pragma once
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Draws its mesh bent by the mesh's blend shapes: each vertex moves by the sum of the shapes' offsets, each
/// times its weight (a weight of 1 moves by the whole offset).
class SkinnedMeshRenderer final : public Renderer {
    ENGINE_COMPONENT(SkinnedMeshRenderer, Renderer)
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& source);

    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh);
    /// An index the mesh has no shape for is ignored (weight 0).
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

    /// The mesh as drawn now: the shared mesh with the weighted shapes applied; null without a mesh.
    const Mesh* BakedMesh();

private:
    std::shared_ptr<Mesh> sharedMesh_;
    std::vector<float> weights_;
    Mesh baked_;
    uint64_t bakedFrom_ = 0;
    std::vector<float> bakedWeights_;
};

}  // namespace engine
