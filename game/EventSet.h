#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/MeboPlayGameScript.h"

/// Placed in a scene, it gives the services object the scene's own success event.
class EventSet : public engine::Behaviour {
    ENGINE_COMPONENT(EventSet, engine::Behaviour)
public:
    EventSet() = default;
    /// A copy has an event list of its own.
    EventSet(const EventSet& source) : Behaviour(source) {}

    std::shared_ptr<engine::Event<>> SucessEvent = std::make_shared<engine::Event<>>();
    engine::Handle<MeboPlayGameScript> LPS;

    void OnFirstFrame() override;
};
