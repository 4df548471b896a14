#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

/// Fades and gates a group of UI elements: its object and everything below it are drawn with `alpha` opacity.
class CanvasGroup final : public Behaviour {
    ENGINE_COMPONENT(CanvasGroup, Behaviour)
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    /// Opacity; the renderer reads it clamped to [0, 1], the value itself is kept as set.
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
