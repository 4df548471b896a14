#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "game/MeboPlayGameScript.h"

/// Placed in a scene, it gives the services object the scene's own success event.
class EventSet : public engine::MonoBehaviour {
    ENGINE_COMPONENT(EventSet, engine::MonoBehaviour)
public:
    EventSet() = default;
    /// A copy has an event list of its own.
    EventSet(const EventSet& source) : MonoBehaviour(source) {}

    std::shared_ptr<engine::Event<>> SucessEvent = std::make_shared<engine::Event<>>();
    engine::Handle<MeboPlayGameScript> LPS;

    void Start() override;
};
