#include "game/DestBurn_C.h"

#include "engine/core/GameObject.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(DestBurn_C);

void DestBurn_C::Start() {
    if (UseLifeTime) Object::Destroy(gameObject(), lifetime);
}
