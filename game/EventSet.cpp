#include "game/EventSet.h"

#include "engine/core/GameObject.h"
#include "engine/sdk/GameServices.h"

ENGINE_REGISTER_COMPONENT(EventSet);

void EventSet::Start() {
    engine::GameServices::Activate();
    LPS = engine::Object::FindObjectOfType<MeboPlayGameScript>();
    if (LPS) LPS->SucessEvent = SucessEvent;
}
