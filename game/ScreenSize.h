#pragma once
#include "engine/core/Behaviour.h"

/// Caps the screen resolution at a width of 720 pixels, keeping the aspect, when its scene starts.
class ScreenSize : public engine::Behaviour {
    ENGINE_COMPONENT(ScreenSize, engine::Behaviour)
public:
    ScreenSize() = default;
    ScreenSize(const ScreenSize&) = default;

    static constexpr int MaxWidth = 720;

    void OnCreate() override;
};
