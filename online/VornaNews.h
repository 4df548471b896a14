#pragma once
#include "engine/core/Coroutine.h"
#include "engine/core/MonoBehaviour.h"

namespace online {

/// Loads the first page of news (10 items) once the client is initialised and logs the outcome: "Success: " and
/// the number of items, or "Failed: " and the error.
class VornaNews : public engine::MonoBehaviour {
    ENGINE_COMPONENT(VornaNews, engine::MonoBehaviour)
public:
    void Start() override;

private:
    engine::Coroutine LoadFirstPage();
};

}  // namespace online
