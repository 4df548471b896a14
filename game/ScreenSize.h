#pragma once
#include "engine/core/MonoBehaviour.h"

/// Caps the screen resolution at a width of 720 pixels, keeping the aspect, when its scene starts.
class ScreenSize : public engine::MonoBehaviour {
    ENGINE_COMPONENT(ScreenSize, engine::MonoBehaviour)
public:
    ScreenSize() = default;
    ScreenSize(const ScreenSize&) = default;

    static constexpr int MaxWidth = 720;

    void Awake() override;
};
