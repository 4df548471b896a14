/*
 * Holds the material list and overrides that drawing reads. The list keeps at least one entry,
 * which is why the code can use materials_[0] without a size check.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

Renderer::Renderer(const Renderer& source)
    : Component(source),
      Registry(source),
      enabled_(source.enabled_),
      materials_(source.materials_),
      propertyBlock_(source.propertyBlock_) {}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    materials_.assign(1, std::move(material));
    instanced_ = false;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    if (materials_.empty()) materials_.emplace_back();
    instanced_ = false;
}

// The copy takes the place of entry 0, so sharedMaterial() returns it from then on. Both setters
// clear instanced_, and the next call copies again.
Material& Renderer::material() {
    std::shared_ptr<Material>& first = materials_[0];
    if (!instanced_ || !first) {
        auto copy = first ? std::make_shared<Material>(*first) : std::make_shared<Material>();
        copy->name += " (Instance)";
        first = std::move(copy);
        instanced_ = true;
    }
    return *first;
}

void Renderer::SetPropertyBlock(const MaterialOverrides& block) {
    propertyBlock_ = block;
    ++propertyBlockWrites_;
}

Bounds Renderer::bounds() const { return Bounds(transform()->position(), transform()->lossyScale()); }

}  // namespace engine
