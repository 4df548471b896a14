#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

/// A lens flare drawn where its object stands. Headless: its tint and brightness are kept for tests and the
/// rasterizer.
class LensFlare final : public Behaviour {
    ENGINE_COMPONENT(LensFlare, Behaviour)
public:
    LensFlare() = default;
    LensFlare(const LensFlare&) = default;

    Color color = Color::white;
    /// Scales the size and strength of the flare.
    float brightness = 1.0f;
};

}  // namespace engine
