#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace online {

/// Loads the first page of news (10 items) once the client is initialised and logs the outcome: "Success: " and
/// the number of items, or "Failed: " and the error.
class VornaNews : public engine::Behaviour {
    ENGINE_COMPONENT(VornaNews, engine::Behaviour)
public:
    void OnFirstFrame() override;

private:
    engine::Routine LoadFirstPage();
};

}  // namespace online
