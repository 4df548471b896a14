#pragma once
#include "engine/core/MonoBehaviour.h"

/// Marks the level UI of a scene; it has no fields and does nothing.
class TheLevelUI : public engine::MonoBehaviour {
    ENGINE_COMPONENT(TheLevelUI, engine::MonoBehaviour)
public:
    TheLevelUI() = default;
    TheLevelUI(const TheLevelUI&) = default;
};
