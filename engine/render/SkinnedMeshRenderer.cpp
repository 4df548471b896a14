/*
 * Applies blend shapes on the CPU: the weights set here are combined with the shared mesh's
 * vertices into a private baked mesh, which BakedMesh rebuilds only when the mesh's revision or
 * the weights have changed.
 */
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer);

SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& source)
    : Renderer(source), sharedMesh_(source.sharedMesh_), weights_(source.weights_) {}

void SkinnedMeshRenderer::setSharedMesh(std::shared_ptr<Mesh> mesh) { sharedMesh_ = std::move(mesh); }

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || !sharedMesh_ || index >= sharedMesh_->blendShapeCount()) return;
    // Grows only as far as needed: setting index 2 first leaves weights 0 and 1 at zero.
    if (weights_.size() <= static_cast<size_t>(index)) weights_.resize(static_cast<size_t>(index) + 1, 0.0f);
    weights_[static_cast<size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && static_cast<size_t>(index) < weights_.size() ? weights_[static_cast<size_t>(index)] : 0.0f;
}

const Mesh* SkinnedMeshRenderer::BakedMesh() {
    if (!sharedMesh_) return nullptr;
    if (sharedMesh_->blendShapeCount() == 0) return sharedMesh_.get();
    if (bakedFrom_ == sharedMesh_->revision() && bakedWeights_ == weights_) return &baked_;
    std::vector<Vector3> vertices = sharedMesh_->vertices();
    const auto& shapes = sharedMesh_->blendShapes();
    // The weights may be fewer than the shapes, or more after a change of mesh; the extra ones on
    // either side have no effect.
    for (size_t s = 0; s < shapes.size() && s < weights_.size(); ++s) {
        if (weights_[s] == 0.0f) continue;
        for (size_t i = 0; i < vertices.size(); ++i) vertices[i] += shapes[s].deltaVertices[i] * weights_[s];
    }
    // Must precede setVertices, as the copy would overwrite the bent positions.
    baked_ = *sharedMesh_;  // its triangles, submeshes and attributes; the device copy is made anew
    baked_.setVertices(std::move(vertices));
    baked_.RecalculateBounds();
    bakedFrom_ = sharedMesh_->revision();
    bakedWeights_ = weights_;
    return &baked_;
}

}  // namespace engine
