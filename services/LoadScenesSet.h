#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

/// The shared UI references of a scene's panel loading screens.
class LoadScenesSet : public engine::Behaviour {
    ENGINE_COMPONENT(LoadScenesSet, engine::Behaviour)
public:
    LoadScenesSet() = default;
    LoadScenesSet(const LoadScenesSet&) = default;

    engine::Handle<engine::Transform> Transbg;
    engine::Handle<engine::Slider> SD;
    engine::Handle<engine::Text> TTT;
};
