/*
 * Destroys its scene object after a delay, if switched on.
 */
#include "game/DestBurn_C.h"

#include "engine/core/SceneObject.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(DestBurn_C);

void DestBurn_C::OnFirstFrame() {
    if (UseLifeTime) Object::Destroy(sceneObject(), lifetime);
}
