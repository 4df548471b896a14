#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/Registry.h"

namespace engine {

/// A lens flare drawn where its object stands: a glow in its colour, facing the camera and hidden behind what
/// stands before it, as large on screen at any distance, its radius 2 % of the view's height per unit of
/// brightness (at most half the view), added to what is behind.
class LensFlare final : public Behaviour, public Registry<LensFlare> {
    ENGINE_COMPONENT(LensFlare, Behaviour)
public:
    LensFlare() = default;
    LensFlare(const LensFlare&) = default;

    Color color = Color::white;
    /// Scales the size and strength of the flare.
    float brightness = 1.0f;
};

}  // namespace engine
