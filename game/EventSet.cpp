/*
 * At its first frame, activates the game services and hands its success event to the
 * MeboPlayGameScript it finds.
 */
#include "game/EventSet.h"

#include "engine/core/SceneObject.h"
#include "engine/sdk/GameServices.h"

ENGINE_REGISTER_COMPONENT(EventSet);

void EventSet::OnFirstFrame() {
    engine::GameServices::Activate();
    LPS = engine::Object::FindFirst<MeboPlayGameScript>();
    if (LPS) LPS->SucessEvent = SucessEvent;
}
