#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

/// Copies `Slider` and `Weight`, which animations may drive, into "_Slider" and "_Weight" of `MM` every frame
/// while `Weight` is above 0.
class MatSlider : public engine::Behaviour {
    ENGINE_COMPONENT(MatSlider, engine::Behaviour)
public:
    MatSlider() = default;
    MatSlider(const MatSlider&) = default;

    std::shared_ptr<engine::Material> MM;
    float Slider = 0.0f;
    float Weight = 0.0f;

    void OnFrame() override;
};
