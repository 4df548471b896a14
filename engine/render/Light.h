#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/Registry.h"

namespace engine {

enum class LightType { Spot, Directional, Point, Area };

/// A light source: it lights along its object's forward axis (directional and spot lights) or around its
/// position (point lights). The renderer lights every surface by the first enabled directional light.
class Light final : public Behaviour, public Registry<Light> {
    ENGINE_COMPONENT(Light, Behaviour)
public:
    Light() = default;
    Light(const Light&) = default;

    /// The kind of light (`type` on the platform); a light added by code is a point light.
    LightType lightType = LightType::Point;
    Color color = Color::white;
    float intensity = 1.0f;
    /// How far a point or spot light reaches, in world units.
    float range = 10.0f;
};

}  // namespace engine
