#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Registry.h"

namespace engine {

/// Projects its material onto the surfaces in its view volume, along its object's forward axis: the material's
/// "_ShadowTex" (or else its main texture) tinted by its colour, mixed over each surface by its alpha. A surface
/// shows the first enabled projector whose volume reaches it (surfaces drawn by a shader of the project's own
/// show none: their code draws what they show).
class Projector final : public Behaviour, public Registry<Projector> {
    ENGINE_COMPONENT(Projector, Behaviour)
public:
    Projector() = default;
    Projector(const Projector&) = default;

    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    /// Vertical, in degrees (perspective).
    float fieldOfView = 60.0f;
    float aspectRatio = 1.0f;
    bool orthographic = false;
    /// Half the height of the volume (orthographic).
    float orthographicSize = 10.0f;
    /// Layers not projected onto, one bit per layer.
    int ignoreLayers = 0;
    std::shared_ptr<Material> material;

    /// View space looks down -z, as a camera's does.
    Matrix4x4 worldToProjectorMatrix() const;
    Matrix4x4 projectionMatrix() const;
};

}  // namespace engine
