#pragma once
#include "engine/core/Behaviour.h"

/// Marks the level UI of a scene; it has no fields and does nothing.
class TheLevelUI : public engine::Behaviour {
    ENGINE_COMPONENT(TheLevelUI, engine::Behaviour)
public:
    TheLevelUI() = default;
    TheLevelUI(const TheLevelUI&) = default;
};
