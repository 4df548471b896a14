#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

Renderer::Renderer(const Renderer& source)
    : Component(source),
      enabled_(source.enabled_),
      sharedMaterial_(source.sharedMaterial_),
      propertyBlock_(source.propertyBlock_) {}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    instanced_ = false;
}

Material& Renderer::material() {
    if (!instanced_ || !sharedMaterial_) {
        auto copy = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
        copy->name += " (Instance)";
        sharedMaterial_ = std::move(copy);
        instanced_ = true;
    }
    return *sharedMaterial_;
}

void Renderer::SetPropertyBlock(const MaterialOverrides& block) {
    propertyBlock_ = block;
    ++propertyBlockWrites_;
}

Bounds Renderer::bounds() const { return Bounds(transform()->position(), transform()->lossyScale()); }

}  // namespace engine
