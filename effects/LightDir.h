#pragma once
#include "effects/CoolGaussianBlur.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector4.h"

/// Publishes the light's direction as the global vector "lightdir": at creation, then once every 100 frames,
/// while `dir` follows the light every frame.
class LightDir : public engine::Behaviour {
    ENGINE_COMPONENT(LightDir, engine::Behaviour)
public:
    LightDir() = default;
    LightDir(const LightDir&) = default;

    /// The last direction computed, w = 0.
    engine::Vector4 dir;
    /// The light.
    engine::Handle<engine::Transform> ligtrans;
    /// Enabled at creation when set.
    engine::Handle<CoolGaussianBlur> CoolGau;
    /// Frame counter, modulo 100.
    int time = 0;

    void OnCreate() override;
    void OnFrame() override;
};
