#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialOverrides.h"
#include "engine/render/Registry.h"

namespace engine {

/// The base of everything that draws: its material, its per-renderer property block and its enabled switch.
/// How each kind is drawn is RendererDraw's.
class Renderer : public Component, public Registry<Renderer> {
    ENGINE_COMPONENT(Renderer, Component)
public:
    bool enabled() const { return enabled_; }
    /// Whether the renderer casts shadows and shows the shadows cast on it.
    bool castShadows = true;
    bool receiveShadows = true;
    void setEnabled(bool value) { enabled_ = value; }

    /// The (first) material shared with every renderer that uses it; may be null.
    const std::shared_ptr<Material>& sharedMaterial() const { return materials_[0]; }
    /// Makes `material` the only one.
    void setSharedMaterial(std::shared_ptr<Material> material);
    /// Every material, one per submesh of the mesh drawn (at least one entry, which may be null).
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    /// An empty list leaves one null material.
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// This renderer's own copy of its first material, made on first use (from the shared one, or a new default
    /// material when there is none): changing it changes no other renderer.
    Material& material();

    /// Copies `block` into this renderer; it overrides the material's values for this renderer only.
    void SetPropertyBlock(const MaterialOverrides& block);
    /// Copies this renderer's overrides into `block`.
    void GetPropertyBlock(MaterialOverrides& block) const { block = propertyBlock_; }
    bool HasPropertyBlock() const { return !propertyBlock_.isEmpty(); }
    /// The overrides as the renderer reads them.
    const MaterialOverrides& propertyBlock() const { return propertyBlock_; }
    /// How often SetPropertyBlock was called (tests).
    int propertyBlockWrites() const { return propertyBlockWrites_; }

    /// World bounds: the object's position with its lossy scale as size.
    Bounds bounds() const;

protected:
    Renderer() = default;
    /// A copy shares the material but makes its own copy when material() is first asked for.
    Renderer(const Renderer& source);

private:
    bool enabled_ = true;
    bool instanced_ = false;
    std::vector<std::shared_ptr<Material>> materials_{nullptr};
    MaterialOverrides propertyBlock_;
    int propertyBlockWrites_ = 0;
};

}  // namespace engine
